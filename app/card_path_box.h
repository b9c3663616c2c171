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
    // scrolled to its end. `path` is in path_text's form; bytes that are not UTF-8 show as
    // U+FFFD.
    void setPath(const QString &path);

    // The path the box names: the one last set, while the user has not changed what it shows,
    // else the text as typed.
    QString path() const;

protected:
    // A file dropped from a file manager sets the box to its local path, as a browse would;
    // the line edit alone would insert its file:// URL. So does a file URL or an absolute path
    // dropped as text (from a terminal or an editor); other dropped text is inserted as typed.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_path;
    QString m_shown;
};

} // namespace tarvelo
