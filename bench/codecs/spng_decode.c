// SPDX-License-Identifier: MIT
// libspng's whole-process PNG decode, for timing the program's reader against it:
//   spng_decode IN.png OUT.ppm   to 8-bit RGB (no gamma, as the program's own files need)
#include <spng.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: spng_decode IN.png OUT.ppm\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) return 1;
  fseek(in, 0, SEEK_END);
  const long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  unsigned char* file = malloc((size_t)size);
  if (!file || fread(file, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  spng_ctx* ctx = spng_ctx_new(0);
  struct spng_ihdr ihdr;
  size_t bytes = 0;
  if (!ctx || spng_set_png_buffer(ctx, file, (size_t)size) || spng_get_ihdr(ctx, &ihdr) ||
      spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &bytes))
    return 1;
  unsigned char* pixels = malloc(bytes);
  if (!pixels || spng_decode_image(ctx, pixels, bytes, SPNG_FMT_RGB8, 0)) return 1;
  FILE* out = fopen(argv[2], "wb");
  if (!out) return 1;
  fprintf(out, "P6\n%u %u\n255\n", ihdr.width, ihdr.height);
  const int ok = fwrite(pixels, 1, bytes, out) == bytes;
  spng_ctx_free(ctx);
  free(pixels);
  free(file);
  return fclose(out) == 0 && ok ? 0 : 1;
}
