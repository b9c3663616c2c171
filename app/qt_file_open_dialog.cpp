#include "app/qt_file_open_dialog.h"

#include <QFileDialog>

namespace tarvelo {

void QtFileOpenDialog::showOpen()
{
    QFileDialog dialog(m_parent, QStringLiteral("Find File..."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(m_filter);
    dialog.setDefaultSuffix(m_defaultExt);
    dialog.selectFile(m_fileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName = dialog.selectedFiles().constFirst();
}

} // namespace tarvelo
