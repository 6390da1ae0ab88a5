#include "assembler/bgl_writer.h"

#include "assembler/sha1.h"
#include "platform/file_io.h"
#include "platform/freed_memory.h"
#include "base/side_by_side.h"
#include "platform/processors.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <unordered_map>

namespace zeb::scasm {
namespace {

// The namespace of the file ids (a version 4 UUID chosen for this program).
constexpr std::array<std::uint8_t, 16> id_namespace = {
    0x3c, 0x5e, 0x0b, 0x7a, 0x91, 0x2f, 0x4d, 0x61, 0xa8, 0x04, 0x6e, 0xd2, 0x17, 0xc9, 0x5b, 0x30,
};

// Appends a container where it stands in the file: its head, whose size
// is set once the records are laid out after it, then the records and the
// closing pair of zeros.
void append_container(std::string& out, const container& c)
{
    const std::size_t head = out.size();
    put_u32(out, 1);
    put_u32(out, 0);  // the size of the body, set below
    put_u32(out, c.kind);
    put_u32(out, c.number);
    const std::size_t body = out.size();
    for (const record& r : c.records) {
        put_u32(out, r.kind);
        put_u32(out, static_cast<std::uint32_t>(r.payload.size()));
        out.append(r.payload.data(), r.payload.size());
    }
    put_u32(out, 0);
    put_u32(out, 0);
    std::string size;
    put_u32(size, static_cast<std::uint32_t>(out.size() - body));
    out.replace(head + 4, 4, size);
}

using container_offsets = std::unordered_map<std::uint32_t, std::uint32_t>;

// The room of an entry's name: the name with its NUL, padded with NULs to
// a multiple of four bytes.
std::size_t padded(const name_entry& e)
{
    return (e.name.size() + 4) / 4 * 4;
}

// Appends a name list; whenever `out` holds `piece_size` bytes or more
// they go to `piece` and `out` starts again (with no `piece`, the list
// stays whole in `out`).
void append_name_list(std::string& out, const name_list& list, const container_offsets& offsets,
                      std::size_t piece_size, const std::function<void(std::string&)>& piece)
{
    std::size_t entries_size = 0;
    for (const name_entry& e : list.entries)
        entries_size += 16 + padded(e);
    put_u32(out, 0x00030001);
    put_u32(out, static_cast<std::uint32_t>(16 + entries_size));
    put_u16(out, list.language);
    out.append(10, '\0');
    put_u32(out, static_cast<std::uint32_t>(list.entries.size()));
    for (const name_entry& e : list.entries) {
        put_u32(out, 0);
        put_u32(out, static_cast<std::uint32_t>(8 + padded(e)));
        put_u32(out, e.kind);
        put_u32(out, e.kind == name_airport ? offsets.at(e.value) : e.value);
        out += e.name;
        out.append(padded(e) - e.name.size(), '\0');
        if (piece && out.size() >= piece_size)
            piece(out);
    }
}

}  // namespace

std::array<std::uint8_t, 16> file_id(std::string_view bytes)
{
    // The bytes with the id's 16 bytes read as zeros, hashed where they stand.
    static constexpr char zeros[16] = {};
    if (bytes.size() <= file_id_offset)
        return uuid_v5(id_namespace, {bytes});
    const std::size_t id_end = std::min(bytes.size(), file_id_offset + sizeof zeros);
    return uuid_v5(id_namespace, {bytes.substr(0, file_id_offset), std::string_view(zeros, id_end - file_id_offset),
                                  bytes.substr(id_end)});
}

namespace {

std::size_t container_size(const container& c)
{
    std::size_t size = 16 + 8;
    for (const record& r : c.records)
        size += 8 + r.payload.size();
    return size;
}

// The bytes of all containers laid out.
std::size_t containers_bytes(const bgl_model& model)
{
    std::size_t size = 0;
    for (const container& c : model.containers)
        size += container_size(c);
    return size;
}

// Where the parts of a file stand: the offset of each container by its
// number, where the name lists start, and the containers cut into runs of
// about `run_size` bytes each (run k: from runs[k] to runs[k + 1]).
struct bgl_plan {
    container_offsets offsets;  // the first container of a number, when two have it
    std::size_t containers_end = 0;
    std::vector<std::size_t> runs{0};
};

bgl_plan plan_of(const bgl_model& model, std::size_t run_size)
{
    bgl_plan plan;
    std::size_t at = header_size + (model.copyright ? model.copyright->size() + 1 : 0);
    std::size_t in_run = 0;
    plan.offsets.reserve(model.containers.size());
    for (std::size_t i = 0; i < model.containers.size(); ++i) {
        const container& c = model.containers[i];
        plan.offsets.emplace(c.number, static_cast<std::uint32_t>(at));
        const std::size_t size = container_size(c);
        at += size;
        in_run += size;
        if (in_run >= run_size) {
            plan.runs.push_back(i + 1);
            in_run = 0;
        }
    }
    if (plan.runs.back() != model.containers.size())
        plan.runs.push_back(model.containers.size());
    plan.containers_end = at;
    return plan;
}

// The header, the file id left zero, and the copyright text.
void lay_out_head(const bgl_model& model, const bgl_plan& plan, std::string& out)
{
    const auto list_offset = model.name_lists.empty() ? 0U : static_cast<std::uint32_t>(plan.containers_end);
    put_u16(out, model.world_set);
    put_u32(out, static_cast<std::uint32_t>(model.north));
    put_u32(out, static_cast<std::uint32_t>(model.south));
    put_u32(out, model.east);
    put_u32(out, model.west);
    out.resize(0x76, '\0');
    put_u32(out, extended_header_magic);
    out.resize(0x90, '\0');
    put_u32(out, model.words.product_id);
    put_u32(out, model.words.build);
    put_u32(out, model.words.data_pointer_count);
    put_u32(out, list_offset);
    put_u32(out, model.words.band_list);
    put_u32(out, model.words.object_list);
    if (model.copyright) {
        out += *model.copyright;
        out += '\0';
    }
}

// The containers of run `run`; with `consumed` (the same model), their
// records are given back once they are laid out, so that the model and
// the bytes do not both stand in memory whole.
void lay_out_run(const bgl_model& model, bgl_model* consumed, const bgl_plan& plan, std::size_t run, std::string& out)
{
    for (std::size_t i = plan.runs[run]; i < plan.runs[run + 1]; ++i) {
        append_container(out, model.containers[i]);
        if (consumed)
            std::vector<record>().swap(consumed->containers[i].records);
    }
    // The C library would keep the records' memory for later blocks of
    // the threads that parsed them; the pieces are laid out by others.
    if (consumed)
        give_back_freed_memory();
}

// The name lists, handed to `piece` as `out` fills (see append_name_list).
void lay_out_name_lists(const bgl_model& model, const bgl_plan& plan, std::string& out, std::size_t piece_size,
                        const std::function<void(std::string&)>& piece)
{
    for (const name_list& list : model.name_lists)
        append_name_list(out, list, plan.offsets, piece_size, piece);
}

// The size of the runs a file is laid out in: about a megabyte, smaller
// for a smaller file, so that the few runs under way at once stand small
// beside its model.
std::size_t piece_size_for(std::size_t containers_bytes)
{
    constexpr std::size_t most = 1 << 20;
    constexpr std::size_t least = 64 << 10;
    return std::clamp(containers_bytes / 32, least, most);
}

// The file id's bytes as the file holds them.
std::string_view id_bytes(const std::array<std::uint8_t, 16>& id)
{
    return {reinterpret_cast<const char*>(id.data()), id.size()};
}

}  // namespace

std::string bgl_bytes(const bgl_model& model)
{
    const bgl_plan plan = plan_of(model, std::string::npos);
    std::string out;
    std::size_t size = plan.containers_end;
    for (const name_list& list : model.name_lists) {
        size += 24;
        for (const name_entry& e : list.entries)
            size += 16 + padded(e);
    }
    out.reserve(size);
    lay_out_head(model, plan, out);
    for (std::size_t run = 0; run + 1 < plan.runs.size(); ++run)
        lay_out_run(model, nullptr, plan, run, out);
    lay_out_name_lists(model, plan, out, std::string::npos, {});
    const auto id = model.id ? *model.id : file_id(out);
    out.replace(file_id_offset, id.size(), id_bytes(id));
    return out;
}

void write_bgl_file(const std::filesystem::path& path, bgl_model&& model)
{
    // Laid out in runs of containers of up to a megabyte, a few side by
    // side, each hashed for the file id and written in turn: the file
    // never stands in memory whole.
    const std::size_t piece_size = piece_size_for(containers_bytes(model));
    const bgl_plan plan = plan_of(model, piece_size);
    // A few runs are enough to keep the hash and the disk busy; each more
    // stands in memory beside the model.
    const std::size_t ahead = threads_at_once(4);
    // A file of one run, as a save's is, needs no threads.
    const bool large = plan.runs.size() > 2;
    write_whole_file_in_pieces(path, [&](file_pieces& file) {
        uuid_v5_hash hash(id_namespace);
        // Each piece is hashed beside its writing, and kept until both are
        // done; then its buffer is handed back to lay out more.
        std::string piece;
        std::future<void> hashing;
        auto write = [&](std::string& bytes) {
            if (hashing.valid())
                hashing.get();
            std::swap(piece, bytes);
            bytes.clear();
            auto hash_piece = [&hash, &piece] { hash.add(piece); };
            hashing = large ? side_by_side(hash_piece) : std::async(std::launch::deferred, hash_piece);
            file.append(piece);
        };
        std::string out;
        lay_out_head(model, plan, out);
        write(out);

        // Each run is laid out into a buffer of its own, handed back once
        // written: the same few buffers serve the whole file.
        std::vector<std::string> buffers(ahead + 1);
        std::vector<std::size_t> free_buffers;
        for (std::size_t i = 0; i < buffers.size(); ++i)
            free_buffers.push_back(i);
        // Anything thrown leaves the runs under way to end before the model goes.
        std::deque<std::future<std::size_t>> laid_out;
        std::size_t next_run = 0;
        auto start_next_run = [&] {
            const std::size_t buffer = free_buffers.back();
            free_buffers.pop_back();
            auto lay_out_next = [&model, &plan, &buffers, buffer, piece_size, run = next_run++] {
                std::string& bytes = buffers[buffer];
                bytes.reserve(piece_size + piece_size / 8);
                lay_out_run(model, &model, plan, run, bytes);
                return buffer;
            };
            laid_out.push_back(large ? side_by_side(lay_out_next) : std::async(std::launch::deferred, lay_out_next));
        };
        while (next_run + 1 < plan.runs.size() && laid_out.size() < ahead)
            start_next_run();
        while (!laid_out.empty()) {
            const std::size_t buffer = laid_out.front().get();
            laid_out.pop_front();
            if (next_run + 1 < plan.runs.size())
                start_next_run();
            write(buffers[buffer]);
            free_buffers.push_back(buffer);
        }

        lay_out_name_lists(model, plan, out, piece_size, write);
        write(out);
        hashing.get();
        const auto id = model.id ? *model.id : hash.finish();
        file.overwrite(file_id_offset, id_bytes(id));
    });
}

}  // namespace zeb::scasm
