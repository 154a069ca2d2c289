#include "app/pictures.h"

#include "app/settings.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace numvane {

namespace {

#include "../resources/close_picture.xpm"
#include "../resources/numvane.xpm"

} // namespace

QPixmap CaptionGlyphPicture() {
    QImage image(196, 33, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0x00, 0x80));
    QPainter painter(&image);
    // The panel sits between the two close pictures (x 37 to 163) with a little navy either side.
    const QRect panel(44, 6, 108, 21);
    painter.fillRect(panel, QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    painter.drawLine(panel.topLeft(), panel.topRight());
    painter.drawLine(panel.topLeft(), panel.bottomLeft());
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawLine(panel.bottomLeft(), panel.bottomRight());
    painter.drawLine(panel.topRight(), panel.bottomRight());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x00, 0x40));
    painter.drawText(panel, Qt::AlignCenter, QString::fromLatin1(ApplicationTitle));
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap ClosePicture() {
    return QPixmap(ClosePictureXpm);
}

QPixmap NumvaneIconPicture() {
    return QPixmap(NumvaneIconXpm);
}

bool PictureByName(std::string_view Name, QPixmap& Picture) {
    if (Name == "CaptionGlyph") {
        Picture = CaptionGlyphPicture();
    } else if (Name == "ClosePicture") {
        Picture = ClosePicture();
    } else if (Name == "NumvaneIcon") {
        Picture = NumvaneIconPicture();
    } else {
        return false;
    }
    return true;
}

} // namespace numvane
