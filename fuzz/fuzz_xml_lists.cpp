// The XML lists of the data: file lists (textures, music, avatars) and the sky's picture list,
// read from a loose file as the archive reads one; and the nesting count against the library.
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Resource_Loaders.h"
#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"
#include "fuzz/Xml_Depth_Check.h"
#include "render/Skybox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch_File file("list.xml");
    check_xml_depth(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.write(data, size))
        return 0;
    Data_Archive loose_files;
    File_List list;
    if (read_file_list_xml(loose_files, file.path(), list) && list.descriptions.size() > list.file_names.size())
        __builtin_trap();
    TiXmlDocument sky;
    if (load_xml_from_archive(sky, loose_files, file.path()) && sky_picture_names(sky).size() > 6)
        __builtin_trap();
    return 0;
}
