/*
 * Saves and loads JSON text and PNG pictures in a folder per section, and holds the base address
 * for remote pictures. Every save or load first asks SectionFile for a checked path; a refused
 * name ends the call before the disk is touched. Saves then create the folder and write, while
 * loads test for the file and read it. GetPath builds a similar path as plain text, which the
 * methods here use for log lines only.
 */
#include "frame/storage/AppStorage.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "engine/io/SafePath.h"

namespace frame {

using engine::Files;
using engine::Log;

namespace {

// The string is allocated once and never freed, so the reset hook and late callers during shutdown
// still find it alive. A reset empties the text but keeps the object, so references handed out
// earlier stay valid.
std::string& Domain() {
    static std::string* domain = [] {
        auto* d = new std::string();
        engine::Engine::AddResetHook([d] { d->clear(); });
        return d;
    }();
    return *domain;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A name from outside, fit for a log line.
std::string Printable(const std::string& name) {
    // A line break in a remote name would split the log line in two, so "a", newline, "b" is
    // printed as "a?b".
    std::string out;
    for (char c : name) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return out;
}

// The file of a section, or none (logged) when the name would not stay a single file of the
// section's folder.
std::optional<std::filesystem::path> SectionFile(AppSection section, const std::string& fileName,
                                                 const std::string& extension) {
    std::string file = Lower(fileName) + extension;
    // Both forms are tested: the name as given, and the lower-cased name with its extension, which
    // is the one that reaches the disk.
    if (!engine::SafePath::IsPlainFileName(fileName) || !engine::SafePath::IsPlainFileName(file)) {
        Log::Error("AppStorage: refused the file name \"" + Printable(fileName) + "\": not a plain file name");
        return std::nullopt;
    }
    return engine::SafePath::Join(Files::PersistentDataPath(), Lower(ToString(section)) + "/" + file);
}

bool EnsureFolder(const std::filesystem::path& file) {
    if (Files::CreateFolder(file.parent_path())) return true;
    Log::Error("AppStorage: cannot create the folder " + file.parent_path().string());
    return false;
}

}  // namespace

const std::string& AppStorage::CdnDomain() { return Domain(); }
void AppStorage::CdnDomain(std::string domain) { Domain() = std::move(domain); }
void AppStorage::SetDomain(std::string domain) { CdnDomain(std::move(domain)); }

// Builds text without checking the name: Gameplay, "Level1" and ".json" give the persistent folder
// followed by "/gameplay/level1.json". File access here goes through SectionFile instead.
std::string AppStorage::GetPath(AppSection section, const std::string& fileName, const std::string& extension) {
    return Files::PersistentDataPath().string() + "/" + Lower(ToString(section)) + "/" + Lower(fileName) + extension;
}

void AppStorage::SaveJSON(AppSection section, const std::string& fileName, const std::string& json) {
    auto file = SectionFile(section, fileName, ".json");
    if (!file || !EnsureFolder(*file)) return;
    // Built only after SectionFile has accepted the name, so it can go into the log without
    // Printable.
    std::string path = GetPath(section, fileName, ".json");
    if (!Files::WriteText(*file, json)) {
        Log::Error("Json file not written at: " + path);
        return;
    }
    Log::Message("Json file created at: " + path);
}

std::optional<std::string> AppStorage::LoadJSON(AppSection section, const std::string& fileName) {
    auto file = SectionFile(section, fileName, ".json");
    if (!file) return std::nullopt;
    std::string path = GetPath(section, fileName, ".json");
    if (!Files::Exists(*file)) {
        Log::Error("NO such a file: " + path);
        return std::nullopt;
    }
    return Files::ReadText(*file);
}

void AppStorage::SaveTexture2D(AppSection section, const std::string& fileName,
                               const std::shared_ptr<engine::Texture>& texture) {
    // Tested before EnsureFolder, so a call without a picture leaves no empty folder behind.
    if (!texture) {
        Log::Error("AppStorage: no picture to save as " + Printable(fileName));
        return;
    }
    auto file = SectionFile(section, fileName, ".png");
    if (!file || !EnsureFolder(*file)) return;
    std::string path = GetPath(section, fileName, ".png");
    engine::Image image;
    image.width = texture->Width();
    image.height = texture->Height();
    // The encoder takes an Image, so the texture's pixels are copied into one along with its size.
    image.pixels.assign(texture->Pixels().begin(), texture->Pixels().end());
    auto png = engine::Image::EncodePng(image);
    if (!png || !Files::WriteBytes(*file, *png)) {
        Log::Error("PNG file not written at: " + path);
        return;
    }
    Log::Message("PNG file created at: " + path);
}

std::shared_ptr<engine::Texture> AppStorage::LoadTexture2D(AppSection section, const std::string& fileName) {
    auto file = SectionFile(section, fileName, ".png");
    // A missing picture returns null without a log line, unlike LoadJSON, since it is an ordinary
    // cache miss.
    if (!file || !Files::Exists(*file)) return nullptr;
    auto bytes = Files::ReadBytes(*file);
    if (!bytes) return nullptr;
    // A broken file is a cache miss, so the picture is fetched again instead of shown broken.
    auto texture = engine::Texture::Decode(*bytes, fileName);
    if (!texture) Log::Error("PNG file unreadable at: " + GetPath(section, fileName, ".png"));
    return texture;
}

}  // namespace frame
