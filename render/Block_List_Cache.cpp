// Display lists of repeating block meshes.
#include "render/Block_List_Cache.h"

#include <GL/gl.h>

#include <algorithm>
#include <initializer_list>

#include "game/Piece_Base.h"
#include "render/Block_Mesh.h"

namespace {

// More meshes than this in the cache means nobody ends its frames: it starts afresh.
constexpr size_t max_entries = 4096;

// Appends the raw sizeof(T) bytes of the value to the key.
template <class T>
void append_bytes(std::vector<uint8_t>& out, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// 64-bit FNV-1a over the key bytes. Equal hashes are told apart later by comparing whole keys.
uint64_t fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

void Block_List_Cache::draw(Profile_Colors& colors, const Piece_Base& object, const Block_Style& style,
                            const std::function<void()>& emit)
{
    // This is the same cap that emit_block_object uses, so the key covers exactly the cubes that
    // get drawn.
    const uint32_t count = std::min<uint32_t>(object.cube_count, uint32_t(piece_max_cubes));
    key_.clear();
    append_bytes(key_, style.style);
    append_bytes(key_, style.bevel);
    append_bytes(key_, style.flash);
    append_bytes(key_, style.alpha_factor);
    // The whole colour table, alphas included, is part of the key. A replay restores alphas_after,
    // so the table ends as emit would leave it and the next key still matches.
    append_bytes(key_, colors);
    append_bytes(key_, count);
    // Field by field: the padding after the two flags holds no value.
    for (uint32_t i = 0; i < count; ++i) {
        const Cube& c = object.cubes[i];
        for (const auto value : {uint32_t(c.alive), uint32_t(c.clearing), c.flags, c.color})
            append_bytes(key_, value);
        for (const float value : {c.x, c.y, c.z, c.scale, c.clear_timer})
            append_bytes(key_, value);
    }
    const uint64_t hash = fnv1a(key_);

    Entry* entry = nullptr;
    // Entries are kept in a multimap, so meshes whose hashes collide live side by side and only an
    // identical key counts.
    auto range = entries_.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.key == key_)
            entry = &it->second;

    if (entry != nullptr && entry->list != 0) {
        glCallList(entry->list);
        for (int i = 0; i < profile_color_count; ++i)
            colors.rgba[i][3] = entry->alphas_after[i];
        entry->last_frame = frame_;
        return;
    }
    if (entry == nullptr) {
        // First sight: drawn as it comes; a mesh that changes every frame never gets a list.
        if (entries_.size() >= max_entries)
            release();
        Entry fresh;
        fresh.key = key_;
        fresh.last_frame = frame_;
        entries_.emplace(hash, std::move(fresh));
        emit();
        return;
    }
    // This is the second sighting, so the mesh is compiled. If no list is available, the mesh is
    // sent directly and the entry keeps 0, so a later sighting tries again.
    entry->list = glGenLists(1);
    if (entry->list == 0) {
        emit();
        return;
    }
    // GL_COMPILE only records the commands, so the list is called afterwards to draw it in this
    // frame too.
    glNewList(entry->list, GL_COMPILE);
    emit();
    glEndList();
    glCallList(entry->list);
    for (int i = 0; i < profile_color_count; ++i)
        entry->alphas_after[i] = colors.rgba[i][3];
    entry->last_frame = frame_;
}

void Block_List_Cache::end_frame()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries drawn in this frame or the one before are kept. For example, at frame_ 10,
        // last_frame 8 is removed (9 < 10) and last_frame 9 stays.
        if (it->second.last_frame + 1 < frame_) {
            if (it->second.list != 0)
                glDeleteLists(it->second.list, 1);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void Block_List_Cache::release()
{
    for (auto& e : entries_)
        if (e.second.list != 0)
            glDeleteLists(e.second.list, 1);
    entries_.clear();
}

size_t Block_List_Cache::list_count() const
{
    // Counts only entries that hold a compiled list, not meshes seen just once.
    size_t n = 0;
    for (const auto& e : entries_)
        n += e.second.list != 0 ? 1 : 0;
    return n;
}
