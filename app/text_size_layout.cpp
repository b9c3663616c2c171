#include "app/text_size_layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace tarvelo {

namespace {

// Beyond this the text is larger than any screen would show the window for.
constexpr int largestDpi = 8 * standardDpi;

// The least size the control needs for its text, in pixels: no width where its text may be cut
// (a box scrolls its text), and empty where its text does not follow the user's size (the label
// has its own font).
QSize sizeForText(QWidget *widget, const QSize &size)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return {0, box->minimumSizeHint().height()};
    auto *button = qobject_cast<QPushButton *>(widget);
    if (!button)
        return {};
    // The part of the button that its style draws the caption in, at this size.
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(), size);
    option.text = button->text();
    const QRect contents
            = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    return {size.width() - contents.width() + metrics.horizontalAdvance(button->text()),
            size.height() - contents.height() + metrics.height()};
}

} // namespace

int layoutDpiForText(std::span<const PlacedControl> controls)
{
    for (int dpi = standardDpi; dpi < largestDpi; ++dpi) {
        const auto fits = [dpi](const PlacedControl &control) {
            const PixelRect pixels = pixelsFromTwips(control.place, dpi);
            const QSize size(pixels.width, pixels.height);
            const QSize needed = sizeForText(control.widget, size);
            return needed.width() <= size.width() && needed.height() <= size.height();
        };
        if (std::all_of(controls.begin(), controls.end(), fits))
            return dpi;
    }
    return largestDpi;
}

} // namespace tarvelo
