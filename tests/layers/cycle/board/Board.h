#pragma once
#include "levels/Goal.h"
