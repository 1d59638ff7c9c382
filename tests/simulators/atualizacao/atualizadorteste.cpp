// A stand-in for the maker's updater (and for a program that looks for updates): it carries a
// version resource like theirs and, when started, notes in "atualizador_iniciado.txt" of its
// working folder which product and version ran.
#include <cstdio>

#ifndef PRX_PRODUTO
#define PRX_PRODUTO "ProntivexAtualizacao"
#endif
#ifndef PRX_VERSAO_ARQUIVO
#define PRX_VERSAO_ARQUIVO "14.0.0.0"
#endif

__attribute__((section(".prx_versao"), used)) static const char versao[] =
    "CompanyName=Tavinor\n"
    "ProductName=" PRX_PRODUTO "\n"
    "InternalName=" PRX_PRODUTO "\n"
    "FileVersion=" PRX_VERSAO_ARQUIVO "\n";

int main()
{
    FILE *f = std::fopen("atualizador_iniciado.txt", "a");
    if (!f)
        return 1;
    std::fprintf(f, "%s %s\n", PRX_PRODUTO, PRX_VERSAO_ARQUIVO);
    std::fclose(f);
    return 0;
}
