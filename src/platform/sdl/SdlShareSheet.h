// The share sheet on a desktop: an image is saved as PNG into the user's pictures folder (XDG), else the
// data folder; a text goes on the clipboard. Headless, both are written into the data folder. Each share is
// confirmed by a short notice on screen that names where it went.
#pragma once

#include <string>

#include "common/ShareSheet.h"

namespace Ostrelle::Platform {

class SdlShareSheet final : public Common::IShareSheet {
public:
    // dataDir: the app's data folder (may be empty when there is none).
    SdlShareSheet(bool headless, std::string dataDir);

    void ShareImage(const Common::RgbImage& image) override;
    void ShareText(const std::string& text) override;

    // Where the last share went (a file, or "clipboard"); empty before the first one or after a failure.
    const std::string& LastDestination() const { return last_; }

    // The path as the notice shows it: the home folder as "~", of a deeper path only the last folder, and the
    // file's name on a line of its own ("~/Pictures/\ntarvix-1.png", "…/tmp.x/\ntarvix-1.png").
    static std::string ShownPath(const std::string& path, const std::string& home);

    // The pictures folder the XDG user-dirs name (XDG_PICTURES_DIR, else user-dirs.dirs), if it exists.
    static std::string PicturesFolder();

private:
    std::string FolderForImages() const;
    void Notice(const std::string& text);

    bool headless_;
    std::string dataDir_;
    std::string last_;
};

}  // namespace Ostrelle::Platform
