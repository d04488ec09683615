#pragma once
// Where experience pages come from: a scheme of our own, "tarvik-experience://<key>/<digest>/<file>",
// whose handler answers only files inside one verified bundle's folder
// ("<root>/AssetExperiences/<key>/<digest>/"), never a path out of it. Pages of this scheme read
// nothing else on disk, and a page's origin ("tarvik-experience://<key>") is its experience.
#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::widgets::web {

inline constexpr char kExperienceScheme[] = "tarvik-experience";

// The page address of a bundle's entry file: "<key>/<digest>/index.html" under `root`'s
// "AssetExperiences" folder. None when the file lies elsewhere.
std::optional<QUrl> experienceUrl(const QString& root, const QString& entryFile);
// The file a page address names, when it lies inside its bundle's folder (a digest-named folder of
// the key's experience) and exists; none otherwise.
std::optional<QString> experienceFile(const QString& root, const QUrl& url);

// The folder the experience bundles are kept under: the application's data folder unless a program
// (a test, the screens) sets another before the first page.
QString experienceRoot();
void setExperienceRoot(const QString& root);

} // namespace tarvik::widgets::web
