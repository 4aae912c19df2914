/*
 * Builds zip archives for tests in two ways from the same list of entries. handmade_zip assembles
 * the bytes in memory with its own headers around deflated data, so it can store values that
 * contradict the content; libzip_archive writes a regular file to disk through libzip. Both honour
 * symlink, but only the handmade form uses declared_size.
 */
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zip.h>
#include <zlib.h>

// One entry of a test archive. A set declared_size writes a central
// directory that lies about the uncompressed size.
struct TestZipEntry {
    std::string name;
    std::string bytes;
    bool symlink = false;
    std::int64_t declared_size = -1;
};

inline void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, since zip fields are little-endian.
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::string raw_deflate(const std::string& bytes) {
    z_stream z{};
    // Negative window bits leave out the zlib header and trailer, which a zip entry must not
    // contain.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, the single deflate call below can finish the stream.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Deflated entries written by hand, so that names, sizes and attributes can
// be anything the format can hold.
inline std::string handmade_zip(const std::vector<TestZipEntry>& entries) {
    std::string local, central;
    for (const TestZipEntry& e : entries) {
        const std::string data = raw_deflate(e.bytes);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size())));
        const auto size = static_cast<std::uint32_t>(e.declared_size >= 0 ? e.declared_size : e.bytes.size());
        // Taken before the entry is appended, because the central record must point at the start
        // of its local header.
        const auto offset = static_cast<std::uint32_t>(local.size());
        // Shared by the local and the central record, so a declared_size appears in both. The
        // checksum and compressed size stay those of the real data.
        auto header = [&](std::string& out) {
            put16(out, 20);  // version needed
            put16(out, 0);   // flags
            put16(out, 8);   // deflate
            put16(out, 0);
            put16(out, 0x21);  // 1980-01-01
            put32(out, crc);
            put32(out, static_cast<std::uint32_t>(data.size()));
            put32(out, size);
            put16(out, static_cast<unsigned>(e.name.size()));
            put16(out, 0);
        };
        put32(local, 0x04034b50);
        header(local);
        local += e.name;
        local += data;
        put32(central, 0x02014b50);
        put16(central, (3u << 8) | 20);  // made by Unix
        header(central);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The Unix mode sits in the upper 16 bits, and the "made by" byte above tells readers to
        // look there. A symlink gives 0xA1FF0000.
        put32(central, static_cast<std::uint32_t>(e.symlink ? (S_IFLNK | 0777) : (S_IFREG | 0644)) << 16);
        put32(central, offset);
        central += e.name;
    }
    std::string out = local + central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    // The central directory follows the local entries directly, so their total size is its offset.
    put32(out, static_cast<std::uint32_t>(local.size()));
    put16(out, 0);
    return out;
}

// An ordinary archive written by libzip; names stored as given.
inline bool libzip_archive(const std::string& path, const std::vector<TestZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    for (const TestZipEntry& e : entries) {
        zip_int64_t index;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
            // entries must stay alive until then.
            zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
            // A successful add takes over the source; after a failure it still belongs to this
            // function.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (e.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive is written only here, so a disk error shows up as false at this point.
    return zip_close(archive) == 0;
}
