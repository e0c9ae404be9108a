#pragma once

// How a UI graphic is shaded. Grey draws the picture in greyscale (locked items).
enum class Material { Default = 0, Grey = 1 };
