// The BriefLZ packer: raw streams (the unpacked size is kept by the caller) and
// the "1zlb" block, a 24-byte header followed by streams that each unpack to the
// block size, the last to the rest. Unpacking checks every bound: damaged input
// gives nullopt, never a read or write out of range.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pl {

std::string BriefLzPack(const std::string& data);
// consumed, when given, receives the number of packed bytes the stream used.
std::optional<std::string> BriefLzUnpack(const std::string& packed, size_t unpackedSize,
                                         size_t* consumed = nullptr);

constexpr size_t BriefLzDefaultBlockSize = 1 << 20;
std::string PackBlock(const std::string& data, size_t blockSize = BriefLzDefaultBlockSize);
std::optional<std::string> UnpackBlock(const std::string& block);

}  // namespace pl
