#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "frame/storage/AppSection.h"

namespace frame {

// JSON text and PNG pictures in one folder per section under the persistent data folder,
// and the base address that remote picture paths are joined to.
//
// Section and file names are lower-cased in the path; a file name must be a plain name (it
// may come from remote data): any other is refused and logged. Write failures are logged and
// swallowed, like every failure of this class.
class AppStorage {
public:
    static const std::string& CdnDomain();
    static void CdnDomain(std::string domain);
    static void SetDomain(std::string domain);

    // Persistent folder + "/" + section + "/" + file name + extension, the two names lower-cased.
    static std::string GetPath(AppSection section, const std::string& fileName, const std::string& extension);

    static void SaveJSON(AppSection section, const std::string& fileName, const std::string& json);
    // None, with an error line, when the file does not exist.
    static std::optional<std::string> LoadJSON(AppSection section, const std::string& fileName);
    // An empty texture is refused and logged.
    static void SaveTexture2D(AppSection section, const std::string& fileName,
                              const std::shared_ptr<engine::Texture>& texture);
    // None when the file does not exist; the picture is named with fileName as given.
    static std::shared_ptr<engine::Texture> LoadTexture2D(AppSection section, const std::string& fileName);
};

}  // namespace frame
