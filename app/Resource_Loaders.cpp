// Sound effects, XML file lists and the picture scaler.
#include "app/Resource_Loaders.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "gui/Glm_Console.h"
#include "base/Image.h"
#include "sound/AudioEngine.h"

void load_sound_effects()
{
    // draw_loading_frame is handed over as a callback, so the loading screen keeps drawing between
    // effects.
    load_sound_table(executable_archive(), profiles_and_settings().current_profile().sounds, draw_loading_frame);
}

bool read_file_list_xml(Data_Archive& archive, const std::string& name, File_List& list)
{
    TiXmlDocument document;
    if (!load_xml_from_archive(document, archive, name))
        return false;
    const TiXmlElement* root = document.RootElement();
    // The root must be an element named "files"; otherwise false is returned with the list
    // unchanged.
    if (!root || root->ValueStr() != "files")
        return false;
    for (const TiXmlElement* file = root->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        const char* file_name = file->Attribute("fname");
        // An entry without fname is skipped as a whole, its description too.
        if (!file_name)
            continue;
        list.file_names.push_back(file_name);
        // Since descriptions are appended only when present, description i need not belong to file
        // name i once an entry lacks one.
        if (const char* description = file->Attribute("description"))
            list.descriptions.push_back(description);
    }
    return true;
}

void resize_image_nearest(Image& image, int32_t width, int32_t height)
{
    const int32_t bpp = image.bytes_per_pixel;
    const size_t source_size = static_cast<size_t>(image.width) * image.height * bpp;
    // A pixel buffer shorter than width × height × bytes per pixel also leaves the picture
    // unchanged, so the reads below stay inside it.
    if (width < 1 || height < 1 || image.width < 1 || image.height < 1 || bpp < 1 || image.pixels.size() < source_size)
        return;
    // Example: 100 pixels wide scaled to 40 gives x_ratio 2.5, so target x 3 reads source x 7 (7.5
    // truncated).
    const float x_ratio = static_cast<float>(image.width) / width;
    const float y_ratio = static_cast<float>(image.height) / height;
    const size_t source_stride = static_cast<size_t>(image.width) * bpp;
    std::vector<uint8_t> scaled(static_cast<size_t>(width) * height * bpp);
    for (int32_t y = 0; y < height; ++y) {
        // The clamp keeps float rounding from reaching one row past the last.
        const int32_t source_y = std::min(static_cast<int32_t>(y * y_ratio), image.height - 1);
        const size_t source_row = static_cast<size_t>(source_y) * source_stride;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t source_x = std::min(static_cast<int32_t>(x * x_ratio), image.width - 1);
            const size_t source = source_row + static_cast<size_t>(source_x) * bpp;
            const size_t target = (static_cast<size_t>(y) * width + x) * bpp;
            for (int32_t b = 0; b < bpp; ++b)
                scaled[target + b] = image.pixels[source + b];
        }
    }
    // Pixels, width and height change together only after the whole copy is done.
    image.pixels = std::move(scaled);
    image.width = width;
    image.height = height;
}
