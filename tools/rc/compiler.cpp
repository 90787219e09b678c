/*
 * Compiles a resource script into a resource table. The text is preprocessed and parsed into a
 * Script, a Builder encodes each resource definition, and string blocks are encoded separately
 * before everything goes to writeTable. The Builder reads bitmap and icon files through the
 * caller's FileReader and adds each picture path to Compilation::inputs once. Compilation stops at
 * the first failure, which is turned into a Diagnostic naming the file and line.
 */
#include "tools/rc/compiler.h"

#include <algorithm>

#include "tools/rc/encoder.h"
#include "tools/rc/parser.h"
#include "tools/rc/pictures.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/table_writer.h"

namespace rc {
namespace {

using platform::resources::Type;

// Turns resource definitions into table entries one at a time, keeping them in script order, with
// each icon's image entries placed before its group entry.
class Builder {
public:
    Builder(const CompileOptions& options, const FileReader& reader, Compilation& out)
        : options_(options), reader_(reader), out_(out) {}

    bool add(const ResourceDefinition& resource) {
        // Remembered so that a failure while reading a picture is reported at the resource that
        // names it.
        where_ = resource.where;
        if (auto* menu = std::get_if<MenuDefinition>(&resource.body)) {
            return push(Type::Menu, resource, encodeMenu(*menu));
        }
        if (auto* table = std::get_if<AcceleratorDefinition>(&resource.body)) {
            return push(Type::Accelerator, resource, encodeAccelerators(*table));
        }
        if (auto* dialog = std::get_if<DialogDefinition>(&resource.body)) {
            return push(Type::Dialog, resource, encodeDialog(*dialog));
        }
        if (auto* bitmap = std::get_if<BitmapDefinition>(&resource.body)) {
            return addBitmap(resource, bitmap->file);
        }
        // The remaining alternative is the icon; std::get throws std::bad_variant_access for any
        // other.
        return addIcon(resource, std::get<IconDefinition>(resource.body).file);
    }

    std::vector<TableEntry>& entries() { return entries_; }
    const Failure& failure() const { return failure_; }

private:
    bool push(Type type, const ResourceDefinition& resource, std::vector<uint8_t> data) {
        entries_.push_back({type, resource.name, std::move(data), resource.where});
        return true;
    }

    bool fail(std::string message) {
        failure_ = {where_, std::move(message)};
        return false;
    }

    // Beside the naming file first, then in the search folders.
    bool readPicture(const PictureFile& picture, std::string& path, std::string& content) {
        // A name starting with '/' is tried as it is; a relative name is tried first beside the
        // naming file, then under each search folder. For example, 'a.ico' in folder 'res/' with
        // search folder 'img' gives 'res/a.ico' and then 'img/a.ico'.
        std::vector<std::string> candidates{picture.name[0] == '/' ? picture.name
                                                                   : picture.folder + picture.name};
        if (picture.name[0] != '/') {
            for (const auto& folder : options_.searchFolders) {
                candidates.push_back(folder + (folder.ends_with('/') ? "" : "/") + picture.name);
            }
        }
        std::string firstReason, reason;
        for (const auto& candidate : candidates) {
            if (reader_(candidate, content, reason)) {
                path = candidate;
                if (std::find(out_.inputs.begin(), out_.inputs.end(), path) == out_.inputs.end()) {
                    out_.inputs.push_back(path);
                }
                return true;
            }
            // Only the first candidate's reason is reported, because that is the place the script
            // itself points to.
            if (firstReason.empty()) firstReason = reason;
        }
        std::string searched;
        for (const auto& folder : options_.searchFolders) searched += " " + folder;
        return fail("cannot open picture file '" + picture.name + "': " + firstReason +
                    (searched.empty() ? "" : " (searched also" + searched + ")"));
    }

    bool addBitmap(const ResourceDefinition& resource, const PictureFile& picture) {
        std::string path, content, reason;
        std::vector<uint8_t> dib;
        if (!readPicture(picture, path, content)) return false;
        if (!readBitmapFile(content, dib, reason)) return fail("'" + path + "': " + reason);
        return push(Type::Bitmap, resource, std::move(dib));
    }

    bool addIcon(const ResourceDefinition& resource, const PictureFile& picture) {
        std::string path, content, reason;
        std::vector<IconImage> images;
        if (!readPicture(picture, path, content)) return false;
        if (!readIconFile(content, images, reason)) return fail("'" + path + "': " + reason);
        // Image ids are 16-bit and start at 1. With nextIcon_ at 0xFFFF, a file of two images
        // would need id 0x10000 and fails, while a file of one image takes 0xFFFF.
        if (nextIcon_ + images.size() > 0x10000) return fail("too many icon images");
        auto first = static_cast<uint16_t>(nextIcon_);
        for (auto& image : images) {
            entries_.push_back({Type::Icon, ResourceId(static_cast<uint16_t>(nextIcon_++)),
                                std::move(image.data), resource.where});
        }
        // The group entry records the first image id, and its images are numbered consecutively
        // from there.
        return push(Type::GroupIcon, resource, encodeGroupIcon(images, first));
    }

    const CompileOptions& options_;
    const FileReader& reader_;
    Compilation& out_;
    std::vector<TableEntry> entries_;
    Failure failure_;
    Location where_;
    size_t nextIcon_ = 1;  // icon images are numbered in the order of the script
};

// Maps the Failure's file index to a name through the compilation's SourceFiles.
Diagnostic diagnose(const SourceFiles& files, const Failure& failure) {
    return {files.name(failure.where.file), failure.where.line, failure.message};
}

}  // namespace

bool compileScript(const std::string& path, const CompileOptions& options, const FileReader& reader,
                   Compilation& out, Diagnostic& error) {
    std::string text, reason;
    if (!reader(path, text, reason)) {
        error = {path, 0, "cannot open: " + reason};
        return false;
    }
    return compileText(path, std::move(text), options, reader, out, error);
}

bool compileText(const std::string& path, std::string text, const CompileOptions& options,
                 const FileReader& reader, Compilation& out, Diagnostic& error) {
    SourceFiles files;
    Preprocessor preprocessor(files, reader, options.searchFolders);
    preprocessor.begin(path, std::move(text));
    Parser parser(preprocessor, files);
    Script script;
    if (!parser.parse(script)) {
        error = diagnose(files, parser.failure());
        return false;
    }
    // inputs is reset here, so it lists the script, then its included files, then each picture in
    // the order it is first opened.
    out.inputs = {path};
    out.inputs.insert(out.inputs.end(), preprocessor.includedFiles().begin(),
                      preprocessor.includedFiles().end());
    Builder builder(options, reader, out);
    for (const auto& resource : script.resources) {
        if (!builder.add(resource)) {
            error = diagnose(files, builder.failure());
            return false;
        }
    }
    // String blocks come first in the list handed to writeTable, followed by the other resources
    // in script order.
    auto entries = encodeStringBlocks(script.strings);
    entries.insert(entries.end(), std::make_move_iterator(builder.entries().begin()),
                   std::make_move_iterator(builder.entries().end()));
    Failure failure;
    // writeTable reports its own failures with a source location, and these become the Diagnostic
    // like the others.
    if (!writeTable(std::move(entries), files, out.table, failure)) {
        error = diagnose(files, failure);
        return false;
    }
    return true;
}

}  // namespace rc
