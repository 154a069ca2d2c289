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
    constexpr int Width = 196;
    constexpr int Height = 33;
    QImage Image(Width, Height, QImage::Format_RGB32);
    auto* Pixel = reinterpret_cast<QRgb*>(Image.bits()); // rows of RGB32 are packed: 196 * 4 bytes each
    QRgb* const End = Pixel + static_cast<std::ptrdiff_t>(Width) * Height;
    for (const TColorRun& Run : CaptionGlyphRuns) {
        const QRgb Color = 0xFF000000u | Run.Color;
        for (std::uint8_t I = 0; I < Run.Count && Pixel != End; ++I) {
            *Pixel++ = Color;
        }
    }
    return QPixmap::fromImage(std::move(Image));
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
