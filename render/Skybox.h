#pragma once
// Skybox: six pictures on the inside of a cube centred on the eye, so the sky turns with the
// camera but never comes nearer. Drawn first, without depth, so everything else covers it.

#include <cstdint>
#include <functional>
#include <vector>
#include <string>

class Data_Archive;
class TiXmlDocument;

// The picture names of a sky list (root "skybox", up to six "image" elements with a "file"
// attribute relative to "data/"), in face order +x, -x, +y, -y, +z, -z.
std::vector<std::string> sky_picture_names(const TiXmlDocument& list);

class Skybox {
public:
    // Reads the sky list from the archive and uploads its pictures as 2D textures, and as the
    // faces of a cube map too when asked. `loading_frame` shows progress (may be empty).
    // False when the list cannot be read; a missing picture leaves only its face empty.
    bool load(Data_Archive& archive, const std::string& list_name, bool with_cube_map,
              const std::function<void()>& loading_frame);
    // The sky around the eye: only the camera's rotation applies.
    void draw() const;
    // Whether draw() sets every pixel of the view, so that the frame need not clear its colour
    // first: the cube lies 5 to 8.7 units around the eye, inside any near and far plane the
    // program uses, whichever way the camera turns. A face whose picture is missing is drawn
    // plain.
    bool covers_view() const { return loaded != 0; }
    // Deletes the textures (needs the context they were made in).
    void release();

    uint32_t textures[6] = {0, 0, 0, 0, 0, 0};
    uint32_t cube_map = 0;
    uint32_t faces_list = 0; // the six faces with their textures, built once at loading
    uint8_t loaded = 0;
};
