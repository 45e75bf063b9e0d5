#include "model/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "model/compound_check.h"

namespace zeph {

namespace {

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// libgsf reports damaged files through GLib warnings, most under "libgsf:msole", some without a
// domain; the caller gets our own message text instead. The handlers are in place only while
// the library works for us, so nothing else's messages are swallowed.
class SilenceLibraryLog {
  public:
    SilenceLibraryLog() {
        InitLibrary();
        for (std::size_t i = 0; i < DOMAINS.size(); ++i) {
            ids_[i] = g_log_set_handler(DOMAINS[i], LEVELS, Discard, nullptr);
        }
    }
    SilenceLibraryLog(const SilenceLibraryLog&) = delete;
    SilenceLibraryLog& operator=(const SilenceLibraryLog&) = delete;
    ~SilenceLibraryLog() {
        for (std::size_t i = 0; i < DOMAINS.size(); ++i) g_log_remove_handler(DOMAINS[i], ids_[i]);
    }

  private:
    static void Discard(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
    static constexpr std::array<const char*, 3> DOMAINS = {"libgsf:msole", "libgsf", nullptr};
    static constexpr auto LEVELS =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL |
                                    G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    std::array<guint, 3> ids_{};
};

struct GObjectUnref {
    void operator()(void* object) const {
        if (object != nullptr) g_object_unref(object);
    }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// Closes an output once, before its reference goes; children must be closed before their parent.
class OpenOutput {
  public:
    explicit OpenOutput(GsfOutput* output) : output_(output) {}
    OpenOutput(const OpenOutput&) = delete;
    OpenOutput& operator=(const OpenOutput&) = delete;
    ~OpenOutput() {
        if (output_ && !gsf_output_is_closed(output_.get())) gsf_output_close(output_.get());
    }
    GsfOutput* get() const { return output_.get(); }
    explicit operator bool() const { return output_ != nullptr; }
    bool Close() { return gsf_output_close(output_.get()) != FALSE; }

  private:
    GPtr<GsfOutput> output_;
};

// UTF-16 code units of a UTF-8 name.
std::size_t Utf16Units(std::string_view name) {
    std::size_t units = 0;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A directory entry holds 32 UTF-16 units with the terminating zero.
constexpr std::size_t MAX_NAME_UNITS = 31;

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytes asked of gsf_input_read at a time while a stream is copied into memory.
constexpr std::size_t READ_CHUNK = 64 * 1024;

struct ReadBudget {
    std::size_t bytes_left;
    std::size_t max_depth;
};

bool ReadStream(GsfInput* input, StorageNode& node, ReadBudget& budget) {
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || static_cast<std::uint64_t>(size) > budget.bytes_left) return false;
    budget.bytes_left -= static_cast<std::size_t>(size);
    node.data.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < node.data.size()) {
        const std::size_t n = std::min(READ_CHUNK, node.data.size() - done);
        // A read of zero bytes would also return NULL; n is never zero here.
        if (gsf_input_read(input, n, node.data.data() + done) == nullptr) return false;
        done += n;
    }
    return true;
}

bool ReadChildren(GsfInfile* storage, StorageNode& node, std::size_t depth, ReadBudget& budget) {
    const int count = gsf_infile_num_children(storage);
    if (count < 0) return false;
    node.children.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        GPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child) return false;
        StorageNode entry;
        const char* name = gsf_infile_name_by_index(storage, i);
        entry.name = name != nullptr ? name : "";
        GsfInfile* sub = GSF_IS_INFILE(child.get()) ? GSF_INFILE(child.get()) : nullptr;
        if (sub != nullptr && gsf_infile_num_children(sub) >= 0) {
            if (depth + 1 > budget.max_depth) return false;
            entry.is_storage = true;
            if (GSF_IS_INFILE_MSOLE(sub)) {
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(sub), entry.class_id.data());
            }
            if (!ReadChildren(sub, entry, depth + 1, budget)) return false;
        } else if (!ReadStream(child.get(), entry, budget)) {
            return false;
        }
        node.children.push_back(std::move(entry));
    }
    return true;
}

bool WriteChildren(GsfOutfile* storage, const StorageNode& node) {
    for (const StorageNode& entry : node.children) {
        // libgsf would write a longer name as an empty one.
        if (Utf16Units(entry.name) > MAX_NAME_UNITS) return false;
        OpenOutput child(gsf_outfile_new_child(storage, entry.name.c_str(), entry.is_storage));
        if (!child) return false;
        if (entry.is_storage) {
            GsfOutfileMSOle* sub = GSF_OUTFILE_MSOLE(child.get());
            if (!gsf_outfile_msole_set_class_id(sub, entry.class_id.data())) return false;
            if (!WriteChildren(GSF_OUTFILE(sub), entry)) return false;
        } else if (!entry.data.empty() &&
                   !gsf_output_write(child.get(), entry.data.size(), entry.data.data())) {
            return false;
        }
        if (!child.Close()) return false;
    }
    return true;
}

// Streams and storages below `storage`.
std::size_t CountEntries(const StorageNode& storage) {
    std::size_t n = storage.children.size();
    for (const StorageNode& child : storage.children) n += CountEntries(child);
    return n;
}

}  // namespace

bool HasCompoundSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= COMPOUND_SIGNATURE.size() &&
           std::equal(COMPOUND_SIGNATURE.begin(), COMPOUND_SIGNATURE.end(), bytes.begin());
}

bool SameEntryName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

void SortEntries(StorageNode& storage) {
    const auto key = [](const StorageNode& n) {
        std::string upper(n.name);
        std::transform(upper.begin(), upper.end(), upper.begin(), FoldAscii);
        return std::make_pair(Utf16Units(n.name), upper);
    };
    std::stable_sort(storage.children.begin(), storage.children.end(),
                     [&](const StorageNode& a, const StorageNode& b) { return key(a) < key(b); });
    for (StorageNode& child : storage.children) SortEntries(child);
}

const StorageNode* FindChild(const StorageNode& storage, std::string_view name) {
    for (const StorageNode& child : storage.children) {
        if (SameEntryName(child.name, name)) return &child;
    }
    return nullptr;
}

std::optional<StorageNode> ReadCompoundFile(std::span<const std::uint8_t> bytes,
                                            const CompoundLimits& limits) {
    // libgsf leaves out, without an error, every entry it cannot use (and everything below it),
    // and it walks the directory tree recursively, so a degenerate tree of many entries would
    // overflow the stack: the structure is checked first.
    const CompoundCheck check = CheckCompoundStructure(bytes, limits.max_entries);
    if (check.fault != CompoundFault::None) return std::nullopt;

    const SilenceLibraryLog silence;

    GPtr<GsfInput> source(
        gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!source) return std::nullopt;
    GError* error = nullptr;
    GPtr<GsfInfile> root(gsf_infile_msole_new(source.get(), &error));
    if (error != nullptr) g_error_free(error);
    if (!root) return std::nullopt;

    StorageNode node;
    node.is_storage = true;
    const char* name = gsf_input_name(GSF_INPUT(root.get()));
    node.name = name != nullptr ? name : "Root Entry";
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(root.get()), node.class_id.data());
    ReadBudget budget{limits.max_stream_bytes != 0 ? limits.max_stream_bytes : bytes.size(),
                      limits.max_depth};
    if (!ReadChildren(root.get(), node, 0, budget)) return std::nullopt;
    // Anything the library still left out would be lost at the next save.
    if (CountEntries(node) != check.entries_in_tree) return std::nullopt;
    SortEntries(node);
    return node;
}

std::optional<std::vector<std::uint8_t>> WriteCompoundFile(const StorageNode& root) {
    const SilenceLibraryLog silence;
    GPtr<GsfOutput> sink(gsf_output_memory_new());
    if (!sink) return std::nullopt;
    {
        OpenOutput file(GSF_OUTPUT(gsf_outfile_msole_new(sink.get())));
        if (!file) return std::nullopt;
        GsfOutfileMSOle* ole = GSF_OUTFILE_MSOLE(file.get());
        if (!gsf_outfile_msole_set_class_id(ole, root.class_id.data())) return std::nullopt;
        if (!WriteChildren(GSF_OUTFILE(ole), root)) return std::nullopt;
        if (!file.Close()) return std::nullopt;
    }
    if (!gsf_output_is_closed(sink.get()) && !gsf_output_close(sink.get())) return std::nullopt;
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (size < 0 || (size > 0 && data == nullptr)) return std::nullopt;
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace zeph
