#include "app/qt_file_open_dialog.h"

#include "app/card_file_dialog.h"

#include <QDir>

namespace tarvelo {

namespace {

// Qt lists the files matching the patterns in the "(...)" at the end of a name filter, and with
// HideNameFilterDetails shows only the text before it. Given a filter text without such a part,
// it would instead take every word as a pattern, "MemoryCard" included. So the text is shown
// as it is, and the files listed are those matching its wildcard words, the ones holding a '*'
// or a '?'. A text without any lists every file.
QString nameFilterFor(const QString &filterText)
{
    QStringList patterns;
    for (const std::string &word : wildcardWords(filterText.toStdString()))
        patterns.append(QString::fromStdString(word));
    return filterText + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

void QtFileOpenDialog::showOpen()
{
    CardFileDialog dialog(m_parent, QString::fromUtf8(cardDialogTitle), QDir::currentPath());
    dialog.setObjectName(QStringLiteral("Dialog"));
    // Any name is accepted, whether the file exists or not, and opening asks no question about
    // replacing it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({nameFilterFor(m_filter)});
    dialog.setDefaultSuffix(m_defaultExt);
    // A name without a folder lands in the file-name field as it is, wildcards included.
    dialog.selectFile(m_fileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenFile().isEmpty())
        m_fileName = dialog.chosenFile();
}

} // namespace tarvelo
