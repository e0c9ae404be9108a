#pragma once
#include "board/Board.h"
