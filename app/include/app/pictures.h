#pragma once

#include <QPixmap>
#include <string_view>

namespace numvane {

// The caption strip's picture, 196 x 33: the program's name in dark lettering on a light panel centred on navy.
QPixmap CaptionGlyphPicture();
// The close picture, 29 x 22: a small calculator with display bar and keys, framed in blue.
QPixmap ClosePicture();
// The program's icon, 32 x 32: a printing calculator with a paper roll.
QPixmap NumvaneIconPicture();

// The picture a form description names (CaptionGlyph, ClosePicture, NumvaneIcon, under the case rule of names);
// false for another name.
bool PictureByName(std::string_view Name, QPixmap& Picture);

} // namespace numvane
