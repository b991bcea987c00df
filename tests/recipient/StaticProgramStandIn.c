// The program's stand-in where there is no C library to load: it prints its
// arguments and ends with status 7.
#include <stdio.h>

int main(int argc, char** argv)
{
    printf("started:");
    for (int i = 1; i < argc; ++i)
        printf(" %s", argv[i]);
    printf("\n");
    return 7;
}
