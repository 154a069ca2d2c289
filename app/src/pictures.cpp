#include "app/pictures.h"

#include "control/form_value.h"

#include <QImage>
#include <cstdint>
#include <utility>

namespace numvane {

namespace {

#include "../resources/close_picture.xpm"
#include "../resources/numvane.xpm"

struct TColorRun {
    std::uint8_t Count;
    std::uint32_t Color;
};

constexpr TColorRun CaptionGlyphRuns[] = {
#include "caption_glyph_runs.inc"
};

} // namespace

QPixmap CaptionGlyphPicture() {
    constexpr int width = 196;
    constexpr int height = 33;
    QImage image(width, height, QImage::Format_RGB32);
    auto* pixel = reinterpret_cast<QRgb*>(image.bits()); // rows of RGB32 are packed: 196 * 4 bytes each
    QRgb* const end = pixel + width * height;
    for (const TColorRun& run : CaptionGlyphRuns) {
        const QRgb color = 0xFF000000u | run.Color;
        for (std::uint8_t i = 0; i < run.Count && pixel != end; ++i) {
            *pixel++ = color;
        }
    }
    return QPixmap::fromImage(std::move(image));
}

QPixmap ClosePicture() {
    return QPixmap(ClosePictureXpm);
}

QPixmap NumvaneIconPicture() {
    return QPixmap(NumvaneIconXpm);
}

bool PictureByName(std::string_view Name, QPixmap& Picture) {
    if (SameName(Name, "CaptionGlyph")) {
        Picture = CaptionGlyphPicture();
    } else if (SameName(Name, "ClosePicture")) {
        Picture = ClosePicture();
    } else if (SameName(Name, "NumvaneIcon")) {
        Picture = NumvaneIconPicture();
    } else {
        return false;
    }
    return true;
}

} // namespace numvane
