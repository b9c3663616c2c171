#pragma once

#include <QFileDialog>

class QCompleter;
class QLineEdit;

namespace tarvelo {

// Qt's widget file dialog, with the file-name field working as in the common dialog of the
// platform the program comes from:
// - a wildcard pattern ("*.mem", "?.mcr", several joined by ';') confirmed in the field
//   becomes the listing's filter, and the dialog stays open;
// - a typed name is taken exactly as typed: Qt would read quotes as the bounds of several names;
// - a folder's name confirmed in the field enters that folder and leaves the field empty;
// - entering a folder leaves no completion list open.
// The detail view's columns are as wide as what they show, and the dialog is, at first, wide
// enough for all of them. It opens over its window.
class CardFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    CardFileDialog(QWidget *parent, const QString &caption, const QString &folder);

    // The full path chosen or typed, once the dialog has been accepted.
    QString chosenFile() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *fileNameField() const;
    QCompleter *fileNameCompleter() const;
    void filterListing(const QString &typed);
    void hideCompletions();
    void hideCompletionsIfNone();
    void fitColumns();
    void placeOverParent();

    QString m_typedChoice;
    bool m_sizedForColumns = false;
    bool m_placed = false;
};

} // namespace tarvelo
