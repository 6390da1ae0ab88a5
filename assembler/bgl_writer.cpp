#include "assembler/bgl_writer.h"

#include "assembler/sha1.h"
#include "platform/file_io.h"

#include <algorithm>
#include <functional>
#include <map>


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

std::string name_list_bytes(const name_list& list, const std::map<std::uint32_t, std::uint32_t>& offsets)
{
    std::string entries;
    for (const name_entry& e : list.entries) {
        std::string name = e.name;
        name += '\0';
        while (name.size() % 4 != 0)
            name += '\0';
        put_u32(entries, 0);
        put_u32(entries, static_cast<std::uint32_t>(8 + name.size()));
        put_u32(entries, e.kind);
        put_u32(entries, e.kind == name_airport ? offsets.at(e.value) : e.value);
        entries += name;
    }
    std::string out;
    put_u32(out, 0x00030001);
    put_u32(out, static_cast<std::uint32_t>(16 + entries.size()));
    put_u16(out, list.language);
    out.append(10, '\0');
    put_u32(out, static_cast<std::uint32_t>(list.entries.size()));
    return out + entries;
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

// Where the name lists start: after the header, the copyright and the
// containers.
std::size_t containers_end(const bgl_model& model)
{
    std::size_t size = header_size + (model.copyright ? model.copyright->size() + 1 : 0);
    for (const container& c : model.containers) {
        size += 16 + 8;
        for (const record& r : c.records)
            size += 8 + r.payload.size();
    }
    return size;
}

// The size of the file, so that its bytes are laid out in one piece.
std::size_t bgl_size(const bgl_model& model)
{
    std::size_t size = containers_end(model);
    for (const name_list& list : model.name_lists) {
        size += 24;
        for (const name_entry& e : list.entries)
            size += 16 + (e.name.size() + 4) / 4 * 4;
    }
    return size;
}

// Lays the model out into `out`, the file id left zero. Whenever `out`
// holds `piece_size` bytes or more they go to `piece` and `out` starts
// again; with `consumed` (the same model), each container's records are
// given back once they are laid out, so the model and the bytes do not
// both stand in memory whole.
void lay_out(const bgl_model& model, bgl_model* consumed, std::string& out, std::size_t piece_size,
             const std::function<void(const std::string&)>& piece)
{
    // The name list pointer is known before the header is laid out, so that
    // the header can go ahead of the rest.
    const auto list_offset = model.name_lists.empty() ? 0U : static_cast<std::uint32_t>(containers_end(model));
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
    std::size_t handed_on = 0;  // the bytes already given to `piece`
    auto hand_on_when_full = [&] {
        if (out.size() >= piece_size) {
            piece(out);
            handed_on += out.size();
            out.clear();
        }
    };
    std::map<std::uint32_t, std::uint32_t> offsets;
    for (std::size_t i = 0; i < model.containers.size(); ++i) {
        const container& c = model.containers[i];
        offsets.emplace(c.number, static_cast<std::uint32_t>(handed_on + out.size()));
        append_container(out, c);
        if (consumed)
            std::vector<record>().swap(consumed->containers[i].records);
        hand_on_when_full();
    }
    for (const name_list& list : model.name_lists) {
        out += name_list_bytes(list, offsets);
        hand_on_when_full();
    }
}

// The file id's bytes as the file holds them.
std::string_view id_bytes(const std::array<std::uint8_t, 16>& id)
{
    return {reinterpret_cast<const char*>(id.data()), id.size()};
}

}  // namespace

std::string bgl_bytes(const bgl_model& model)
{
    std::string out;
    out.reserve(bgl_size(model));
    lay_out(model, nullptr, out, std::string::npos, {});
    const auto id = model.id ? *model.id : file_id(out);
    out.replace(file_id_offset, id.size(), id_bytes(id));
    return out;
}

void write_bgl_file(const std::filesystem::path& path, bgl_model&& model)
{
    // Laid out in pieces of about a megabyte, each hashed for the file id
    // and written as it is made: the file never stands in memory whole.
    constexpr std::size_t piece_size = 1 << 20;
    write_whole_file_in_pieces(path, [&model](file_pieces& file) {
        uuid_v5_hash hash(id_namespace);
        auto write = [&](const std::string& bytes) {
            hash.add(bytes);
            file.append(bytes);
        };
        std::string out;
        out.reserve(piece_size + (1 << 16));
        lay_out(model, &model, out, piece_size, write);
        write(out);
        const auto id = model.id ? *model.id : hash.finish();
        file.overwrite(file_id_offset, id_bytes(id));
    });
}

}  // namespace zeb::scasm
