#include "app/application.h"

int main(int, char **argv)
{
    return tarvelo::runApplication(argv[0]);
}
