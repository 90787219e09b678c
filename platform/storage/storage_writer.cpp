/*
 * Builds compound files on libgsf. The root StorageWriter owns the msole outfile and the stdio
 * sink beneath it, and each createStorage or createStream hands out a writer that owns one child
 * output. Every writer releases its output through finish, on close or commit or else in its
 * destructor, so each output is closed at most once and then unreferenced. libgsf failures come
 * back as HRESULTs, and their GError details are dropped.
 */
#include "platform/storage/storage_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "platform/storage/storage.h"
#include "platform/strings/text.h"

namespace platform::storage {
namespace {

// Closes (once) and releases a libgsf output.
void finish(GsfOutput*& output) {
    // Null means already finished, so a destructor running after close or commit does nothing
    // here.
    if (!output) return;
    if (!gsf_output_is_closed(output)) gsf_output_close(output);
    g_object_unref(output);
    output = nullptr;
}

}  // namespace

StreamWriter::~StreamWriter() { finish(output_); }

HRESULT StreamWriter::write(const void* data, size_t size) {
    // After close, output_ is null, so later writes fail with this code and never reach libgsf.
    if (!output_) return STG_E_ACCESSDENIED;
    return gsf_output_write(output_, size, static_cast<const guint8*>(data)) ? S_OK
                                                                             : hresult(0x8003001D);
}

HRESULT StreamWriter::close() {
    // A second close finds output_ null and succeeds without touching libgsf.
    if (!output_) return S_OK;
    // The close result is taken here because finish would close the output itself and drop the
    // result.
    bool ok = gsf_output_close(output_);
    finish(output_);
    return ok ? S_OK : hresult(0x8003001D);  // STG_E_WRITEFAULT
}

HRESULT StorageWriter::create(const std::string& path, std::unique_ptr<StorageWriter>& out,
                              unsigned sectorSize) {
    // A size such as 1024 is refused before the path is touched.
    if (sectorSize != 512 && sectorSize != 4096) return STG_E_INVALIDPARAMETER;
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
    if (!sink) {
        if (error) g_error_free(error);
        // Any failure to open the path maps to this one code, and the GError text is discarded.
        return STG_E_ACCESSDENIED;
    }
    GsfOutfile* root = gsf_outfile_msole_new_full(sink, sectorSize, 64);
    if (!root) {
        // The sink is released here because no writer exists yet to own it.
        finish(sink);
        return STG_E_ACCESSDENIED;
    }
    out.reset(new StorageWriter(GSF_OUTPUT(root), sink));
    return S_OK;
}

StorageWriter::~StorageWriter() {
    finish(output_);
    finish(sink_);
}

HRESULT StorageWriter::newChild(std::string_view name, bool isStorage, GsfOutput*& out) {
    if (!output_) return STG_E_ACCESSDENIED;
    std::u16string wide = toUtf16(name);
    // The limit counts UTF-16 units, not bytes. "Oberfläche" is 11 UTF-8 bytes but 10 units, so it
    // fits, while the empty name is refused.
    if (wide.empty() || wide.size() > kMaxElementName) return STG_E_INVALIDNAME;
    // The copy gives libgsf a NUL-terminated name, which a string_view need not end in.
    out = gsf_outfile_new_child(GSF_OUTFILE(output_), std::string(name).c_str(), isStorage);
    return out ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT StorageWriter::createStorage(std::string_view name, std::unique_ptr<StorageWriter>& out) {
    GsfOutput* child = nullptr;
    if (HRESULT hr = newChild(name, true, child); FAILED(hr)) return hr;
    // A child gets no sink, so its commit closes only its own output.
    out.reset(new StorageWriter(child, nullptr));
    return S_OK;
}

HRESULT StorageWriter::createStream(std::string_view name, std::unique_ptr<StreamWriter>& out) {
    GsfOutput* child = nullptr;
    if (HRESULT hr = newChild(name, false, child); FAILED(hr)) return hr;
    out.reset(new StreamWriter(child));
    return S_OK;
}

// Closes the msole outfile first and then the sink only if that left it open. The result is S_OK
// only when every close done here succeeded.
HRESULT StorageWriter::commit() {
    if (!output_) return S_OK;
    bool ok = gsf_output_close(output_);
    finish(output_);
    // Closing the root closes its file too.
    if (sink_ && !gsf_output_is_closed(sink_)) ok = gsf_output_close(sink_) && ok;
    finish(sink_);
    return ok ? S_OK : hresult(0x8003001D);
}

}  // namespace platform::storage
