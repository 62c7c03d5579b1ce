// Reading a zipped folder of Markdown files from another notes program: each .md file a note, each
// folder a collection. A sub-folder is a collection of its own named by its path, "Top / Sub".
#pragma once

#include "transfer/import_target.hpp"
#include "transfer/zip_reader.hpp"

namespace wexly {

void import_markdown_folder(ZipReader& zip, ImportTarget& target);

}  // namespace wexly
