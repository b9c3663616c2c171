/*
 * Hands the command line to runApplication() and returns its result as the exit status.
 */
#include "app/application.h"

int main(int argc, char **argv)
{
    return tarvelo::runApplication(argc, argv);
}
