#pragma once
// The loaders that the world's first frame runs to fill its resources from the data archive,
// the reader of XML file lists and the nearest-neighbour picture scaler.

#include <cstdint>
#include <string>
#include <vector>

class Data_Archive;
struct Image;

// The entries of a file list: <files><file fname="..." description="..."/>...</files>.
struct File_List {
    std::vector<std::string> file_names;
    std::vector<std::string> descriptions; // only of the entries that have one
};

// Loads the 42 sound effects of the media tables from the executable's archive into the current
// profile's sound events, drawing a loading-screen frame for each. A missing file leaves its
// event without a buffer.
void load_sound_effects();

// Appends the entries of the XML file list `name` in the archive to the list. False when the
// document cannot be read or is not a file list.
bool read_file_list_xml(Data_Archive& archive, const std::string& name, File_List& list);

// Scales the picture to width x height by taking the nearest source pixel; its bytes per pixel
// stay. A picture without pixels, or a target size below 1, leaves it unchanged.
void resize_image_nearest(Image& image, int32_t width, int32_t height);
