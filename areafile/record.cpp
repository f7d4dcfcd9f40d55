// SPDX-License-Identifier: MIT
#include "areafile/record.h"

#include "areafile/convert.h"

namespace areafile {

// Hands StringValue the whole field, length byte first, so each span is one byte more than the
// capacity: 41 bytes from offset 2 for the description, 61 for either path.
std::string FileAreaRecord::DescriptionValue() const {
  return StringValue(
      std::span(bytes).subspan(layout::kDescription, layout::kDescriptionCapacity + 1));
}

std::string FileAreaRecord::FilePathValue() const {
  return StringValue(std::span(bytes).subspan(layout::kFilePath, layout::kPathCapacity + 1));
}

std::string FileAreaRecord::UploadPathValue() const {
  return StringValue(std::span(bytes).subspan(layout::kUploadPath, layout::kPathCapacity + 1));
}

}  // namespace areafile
