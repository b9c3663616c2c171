#include "app/card_file_dialog.h"

#include "app/path_text.h"
#include "cards/card_selection.h"
#include "cards/utf8_path.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace tarvelo {

CardFileDialog::CardFileDialog(QWidget *parent, const QString &caption, const QString &folder)
    : QFileDialog(parent, caption, folder)
{
    setOption(QFileDialog::DontUseNativeDialog);
    connect(this, &QFileDialog::directoryEntered, this, &CardFileDialog::hideCompletions);
    if (auto *model = findChild<QFileSystemModel *>())
        connect(model, &QFileSystemModel::directoryLoaded, this, &CardFileDialog::fitColumns);
}

void CardFileDialog::fitColumns()
{
    auto *details = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    // Qt sizes the columns for sample texts in its own words, which clips the type names,
    // dates and headings that are really shown, the more so in a larger font.
    QHeaderView *header = details->header();
    const QAbstractItemView &view = *details; // its size hints are public there
    for (int column = 1; column < header->count(); ++column)
        header->resizeSection(
                column,
                std::max({header->sectionSize(column), header->sectionSizeHint(column),
                          view.sizeHintForColumn(column)}));
    if (m_sizedForColumns)
        return;
    // Only the default size is widened: a size the user chose stays.
    m_sizedForColumns = true;
    const QWidget *pages = details->parentWidget();
    const int room = pages->width() - 2 * details->frameWidth()
            - details->verticalScrollBar()->sizeHint().width();
    const int missing = header->length() - room;
    const QScreen *shown = screen();
    const int widest = shown ? shown->availableGeometry().width() : width();
    if (missing > 0)
        resize(std::min(width() + missing, std::max(width(), widest - 32)), height());
}

void CardFileDialog::placeOverParent()
{
    // Centred on a window smaller than itself, the dialog would leave the screen; some window
    // managers (openbox) then put it in a corner of the screen instead. It opens where the
    // window is, moved only as far as it must be to stay on the screen. The frame is not known
    // before the first show: the window's stands in for it.
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *shown = window ? window->screen() : nullptr;
    if (!window || !shown)
        return;
    const QRect frame = window->frameGeometry();
    const QSize framed = size() + (frame.size() - window->size());
    const QRect room = shown->availableGeometry();
    move(std::clamp(frame.left(), room.left(),
                    std::max(room.left(), room.right() + 1 - framed.width())),
         std::clamp(frame.top(), room.top(),
                    std::max(room.top(), room.bottom() + 1 - framed.height())));
}

void CardFileDialog::showEvent(QShowEvent *event)
{
    // Before the native window is shown, which follows this event.
    if (!m_placed) {
        m_placed = true;
        placeOverParent();
    }
    QFileDialog::showEvent(event);
    // The completion list opens again by itself, for a folder's name say, once that folder is
    // entered and has nothing to complete.
    if (QCompleter *completer = fileNameCompleter())
        completer->popup()->installEventFilter(this);
}

bool CardFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &CardFileDialog::hideCompletionsIfNone);
    return QFileDialog::eventFilter(watched, event);
}

namespace {

// The field's text in the core's terms, byte for byte: the bytes that path_text carries as lone
// surrogates become those bytes again, rather than the '?' that toStdString() would make.
std::string coreText(const QString &text)
{
    return utf8FromPath(pathFromText(text));
}

} // namespace

QLineEdit *CardFileDialog::fileNameField() const
{
    return findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

QCompleter *CardFileDialog::fileNameCompleter() const
{
    const QLineEdit *field = fileNameField();
    return field ? field->completer() : nullptr;
}

QString CardFileDialog::chosenFile() const
{
    if (!m_typedChoice.isEmpty())
        return m_typedChoice;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

void CardFileDialog::accept()
{
    const QString typed = fileNameField() ? fileNameField()->text() : QString();
    if (hasWildcard(coreText(typed))) {
        filterListing(typed);
        return;
    }
    const QString path = directory().absoluteFilePath(typed);
    if (!typed.isEmpty() && QFileInfo(path).isDir()) {
        // Qt would enter the folder and leave its name in the field, where the next name typed
        // would run on from it.
        setDirectory(path);
        fileNameField()->clear();
        hideCompletions();
        return;
    }
    if (!typed.contains(QLatin1Char('"'))) {
        QFileDialog::accept();
        return;
    }
    // Qt adds the default suffix by this same rule to the names it takes itself.
    m_typedChoice = textFromPath(
            pathFromUtf8(withDefaultExtension(coreText(path), coreText(defaultSuffix()))));
    // Past QFileDialog's own accept, which would take the name apart at its quotes.
    QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
}

void CardFileDialog::filterListing(const QString &typed)
{
    // A folder before the pattern is opened first, as a name's folder is.
    QString patterns = typed;
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString folder = directory().absoluteFilePath(typed.left(slash + 1));
        if (!QFileInfo(folder).isDir())
            return;
        setDirectory(folder);
        patterns = typed.mid(slash + 1);
        fileNameField()->setText(patterns);
    }
    QStringList filters = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &filter : filters)
        filter = filter.trimmed();
    // The file-type entry stays as it is; only the listing changes.
    if (auto *model = findChild<QFileSystemModel *>())
        model->setNameFilters(filters);
    hideCompletions();
}

void CardFileDialog::hideCompletionsIfNone()
{
    const QCompleter *completer = fileNameCompleter();
    if (completer && completer->completionCount() == 0)
        hideCompletions();
}

void CardFileDialog::hideCompletions()
{
    if (QCompleter *completer = fileNameCompleter())
        completer->popup()->hide();
}

} // namespace tarvelo
