#include "assembler/bgl_writer.h"

#include "assembler/sha1.h"

#include <algorithm>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// The size of the file, so that its bytes are laid out in one piece.
std::size_t bgl_size(const bgl_model& model)
{
    std::size_t size = header_size + (model.copyright ? model.copyright->size() + 1 : 0);
    for (const container& c : model.containers) {
        size += 16 + 8;
        for (const record& r : c.records)
            size += 8 + r.payload.size();
    }
    for (const name_list& list : model.name_lists) {
        size += 24;
        for (const name_entry& e : list.entries)
            size += 16 + (e.name.size() + 4) / 4 * 4;
    }
    return size;
}

// The records given back are small blocks in the middle of the heap, which
// the allocator keeps; now and then it is asked to hand their pages back.
void give_back_now_and_then(std::size_t containers_written)
{
#ifdef __GLIBC__
    if (containers_written % 512 == 511)
        ::malloc_trim(0);
#else
    (void)containers_written;
#endif
}

// Lays the model out; with `consumed` (the same model), each container's
// records are given back once they are written, so the model and the bytes
// do not both stand in memory whole.
std::string lay_out(const bgl_model& model, bgl_model* consumed)
{
    std::string out;
    out.reserve(bgl_size(model));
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
    put_u32(out, 0);  // the name list pointer, set below
    put_u32(out, model.words.band_list);
    put_u32(out, model.words.object_list);

    if (model.copyright) {
        out += *model.copyright;
        out += '\0';
    }
    std::map<std::uint32_t, std::uint32_t> offsets;
    for (std::size_t i = 0; i < model.containers.size(); ++i) {
        const container& c = model.containers[i];
        offsets.emplace(c.number, static_cast<std::uint32_t>(out.size()));
        append_container(out, c);
        if (consumed) {
            std::vector<record>().swap(consumed->containers[i].records);
            give_back_now_and_then(i);
        }
    }
    if (!model.name_lists.empty()) {
        const auto list_offset = static_cast<std::uint32_t>(out.size());
        for (const name_list& list : model.name_lists)
            out += name_list_bytes(list, offsets);
        std::string pointer;
        put_u32(pointer, list_offset);
        out.replace(name_list_pointer_offset, 4, pointer);
    }
    const auto id = model.id ? *model.id : file_id(out);
    out.replace(file_id_offset, id.size(), reinterpret_cast<const char*>(id.data()), id.size());
    return out;
}

}  // namespace

std::string bgl_bytes(const bgl_model& model)
{
    return lay_out(model, nullptr);
}

std::string bgl_bytes(bgl_model&& model)
{
    return lay_out(model, &model);
}

}  // namespace zeb::scasm
