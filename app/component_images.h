// The category pictures of library components (image list ComponentImages):
// 25 × 25 pixel drawings made in code. A category's number is the index a
// component file stores, so the numbering never changes.
#pragma once

#include <QIcon>

constexpr int ComponentCategoryCount = 20;

// The picture of a category; a null icon outside 0..19.
QIcon ComponentImage(int Category);
