#pragma once

#include "app/path_text.h"
#include "cards/card_selection.h"

#include <QString>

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

    void setFilter(const std::string &filter) override
    {
        m_filter = QString::fromStdString(filter);
    }
    // File names are the system's bytes, as path_text carries them.
    void setFileName(const std::string &fileName) override { m_fileName = textFromPath(fileName); }
    void setDefaultExt(const std::string &defaultExt) override
    {
        m_defaultExt = QString::fromStdString(defaultExt);
    }
    // Confirming sets the file name to the full path chosen or typed; cancelling leaves it
    // as it was set.
    void showOpen() override;
    std::string fileName() const override { return pathFromText(m_fileName).native(); }

private:
    QWidget *m_parent = nullptr;
    QString m_filter;
    QString m_fileName;
    QString m_defaultExt;
};

} // namespace tarvelo
