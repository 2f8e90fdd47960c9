// The one home of the stb image-loading and font-rasterising code (the headers declare them
// everywhere else). The screenshot writer's implementation lives with the renderer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
