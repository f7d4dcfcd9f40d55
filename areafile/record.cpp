// SPDX-License-Identifier: MIT
#include "areafile/record.h"

#include "areafile/convert.h"

namespace areafile {

std::int16_t FileAreaRecord::GetInt16(std::size_t offset) const {
  const auto low = static_cast<unsigned>(bytes[offset]);
  const auto high = static_cast<unsigned>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void FileAreaRecord::SetInt16(std::size_t offset, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  bytes[offset] = static_cast<std::uint8_t>(u & 0xFFu);
  bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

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
