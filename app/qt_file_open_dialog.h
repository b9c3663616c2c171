#pragma once

#include "cards/card_selection.h"

class QWidget;

namespace tarvelo {

// The file-open dialog, built on Qt's own widget dialog so that its texts are the same on every
// desktop.
class QtFileOpenDialog : public FileOpenDialog
{
public:
    void setParentWindow(QWidget *window) { m_parent = window; }

    void setFilter(const QString &filter) override { m_filter = filter; }
    void setFileName(const QString &fileName) override { m_fileName = fileName; }
    void setDefaultExt(const QString &defaultExt) override { m_defaultExt = defaultExt; }
    void showOpen() override;
    QString fileName() const override { return m_fileName; }

private:
    QWidget *m_parent = nullptr;
    QString m_filter;
    QString m_fileName;
    QString m_defaultExt;
};

} // namespace tarvelo
