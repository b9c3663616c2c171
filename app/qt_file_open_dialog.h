#pragma once

#include "cards/card_selection.h"

class QWidget;

namespace tarvelo {

// The file-open dialog, built on Qt's own widget dialog so that its title, file-type entry and
// file-name field are the same on every desktop. It opens in the process's current folder each
// time and never changes that folder. Qt's settings must point nowhere (keepNoSettings()), or
// the dialog keeps its history in the user's settings.
class QtFileOpenDialog : public FileOpenDialog
{
public:
    // The window the dialog is modal on.
    void setParentWindow(QWidget *window) { m_parent = window; }

    void setFilter(const QString &filter) override { m_filter = filter; }
    void setFileName(const QString &fileName) override { m_fileName = fileName; }
    void setDefaultExt(const QString &defaultExt) override { m_defaultExt = defaultExt; }
    // Confirming sets the file name to the full path chosen or typed; cancelling leaves it
    // as it was set.
    void showOpen() override;
    QString fileName() const override { return m_fileName; }

private:
    QWidget *m_parent = nullptr;
    QString m_filter;
    QString m_fileName;
    QString m_defaultExt;
};

} // namespace tarvelo
