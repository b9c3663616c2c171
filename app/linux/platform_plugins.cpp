/*
 * Builds the list of platform folders from the environment and Qt's own plugin path, then gathers
 * the names that the plugin files in them declare in their metadata. The folders are read afresh
 * on each call.
 */
#include "app/linux/platform_plugins.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace tarvelo {

QStringList installedPlatforms()
{
    // Where the library looks for them, in its order.
    QStringList folders;
    // This variable names the platform folder itself, while the entries of QT_PLUGIN_PATH are
    // parents: "/a:/b" adds "/a/platforms" and "/b/platforms".
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString &folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");

    QStringList names;
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // A file without readable metadata ends up as an empty array here and adds no names.
            const QJsonArray keys = QPluginLoader(dir.filePath(file))
                                            .metaData()
                                            .value(QLatin1String("MetaData"))
                                            .toObject()
                                            .value(QLatin1String("Keys"))
                                            .toArray();
            for (const auto &key : keys)
                names << key.toString();
        }
    }
    // A key that is not a string turns into an empty one, which is dropped here.
    names.removeAll(QString());
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

} // namespace tarvelo
