#pragma once

#include <QLineEdit>

namespace tarvelo {

// A single-line box whose text is taken as a file path exactly as typed or set.
class CardPathBox : public QLineEdit
{
    Q_OBJECT

public:
    CardPathBox(const QString &text, QWidget *parent);

    // Replaces the whole text and shows its beginning, as a long path would otherwise be
    // scrolled to its end.
    void setPath(const QString &path);

protected:
    // A file dropped from a file manager sets the box to its local path, as a browse would;
    // the line edit alone would insert its file:// URL. Dropped text is inserted as typed.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace tarvelo
