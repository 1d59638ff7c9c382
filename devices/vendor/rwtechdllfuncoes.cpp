/*
 * Loads the vendor library once per process into a function-local static state and resolves its
 * seven entry points. Thin wrappers first make sure the library is loaded, then call through. They
 * turn the library's 32-bit results into bools by their low byte and convert texts to and from
 * Windows-1252. estado is 0 before any attempt, 1 once the library loaded and exported every entry
 * point, and 2 after a failed attempt. A failure is final: every later wrapper call raises
 * ERWTechIndisponivel with the same message.
 */
#include "devices/vendor/rwtechdllfuncoes.h"

#include "core/base/encoding.h"
#include "core/base/padroes.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// The library's Boolean results live in the low byte of a 32-bit register.
using FnConfigura = const char *(*)(const char *, const char *, const char *, const char *, const char *,
                                    const char *, const char *, const char *, const char *, const char *,
                                    qint32, qint32, qint32, qint32, qint32, qint32, qint32, qint32);
using FnFechar = void (*)();
using FnRegistro = quint32 (*)(TRegistroDLL *, TParametrosDLL *);
using FnMarcacoes = quint32 (*)(TMarcacaoDLL *, qint32, TParametrosDLL *, qint32);

struct EstadoBiblioteca {
    quint8 estado = 0;
    QString mensagem;
    QLibrary biblioteca; // never unloaded
    QString nome;
    FnConfigura configura = nullptr;
    FnFechar fecharComunicacao = nullptr;
    FnRegistro leEmpregadorTCP = nullptr;
    FnRegistro leTrabalhadorTCP = nullptr;
    FnRegistro enviaTrabalhadorTCP = nullptr;
    QFunctionPointer leDigitaisTCP = nullptr;
    FnMarcacoes recebeMarcacoesTCP = nullptr;
};

EstadoBiblioteca &dll()
{
    // Built on first use and kept for the rest of the process.
    static EstadoBiblioteca e;
    return e;
}

bool resultado(quint32 r)
{
    // 0x00000100 reads as false and 0x00000001 as true, since only the low byte counts.
    return (r & 0xFFu) != 0;
}

QFunctionPointer ObterFuncaoDLL(const char *nome)
{
    EstadoBiblioteca &e = dll();
    QFunctionPointer f = e.biblioteca.resolve(nome);
    // Only the first missing name is kept in the message.
    if (!f && e.mensagem.isEmpty())
        e.mensagem = QStringLiteral("A %1 foi carregada, mas nao exporta \"%2\".").arg(e.nome, QLatin1String(nome));
    return f;
}

}

QByteArray TextoParaAnsi(const QString &texto)
{
    return ParaWindows1252(texto);
}

QString AnsiParaTexto(const char *dados, int tamanho)
{
    return DeWindows1252(QByteArray(dados, tamanho));
}

quint8 EstadoDLL()
{
    return dll().estado;
}

QString MensagemErroDLL()
{
    return dll().mensagem;
}

bool CarregarDLL()
{
    EstadoBiblioteca &e = dll();
    if (e.estado != 0)
        return e.estado == 1;
    // Failure is set before the attempt, so every early return below leaves estado at 2, and later
    // calls return at once.
    e.estado = 2;
    e.mensagem.clear();

    // Only an absolute path from padroes.ini: never the working folder or the loader's search.
    const QString caminho = Padrao(QStringLiteral("bibliotecas/authotelcom"));
    // nome only appears in messages; loading uses the full path.
    e.nome = caminho.isEmpty() ? QStringLiteral("libauthotelcom.so") : QFileInfo(caminho).fileName();
    const QString naoCarregou = QStringLiteral("Nao foi possivel carregar a %1: %2");
    if (caminho.isEmpty()) {
        e.mensagem = naoCarregou.arg(e.nome, QStringLiteral("caminho da biblioteca não configurado "
                                                            "([bibliotecas] authotelcom em padroes.ini)"));
        return false;
    }
    if (!QDir::isAbsolutePath(caminho)) {
        e.mensagem = naoCarregou.arg(e.nome, QStringLiteral("o caminho configurado não é absoluto (%1)").arg(caminho));
        return false;
    }
    if (!QFileInfo(caminho).isFile()) {
        e.mensagem = naoCarregou.arg(e.nome, QStringLiteral("arquivo %1 não encontrado").arg(caminho));
        return false;
    }
    e.biblioteca.setFileName(caminho);
    if (!e.biblioteca.load()) {
        e.mensagem = naoCarregou.arg(e.nome, e.biblioteca.errorString());
        return false;
    }

    e.configura = reinterpret_cast<FnConfigura>(ObterFuncaoDLL("configura"));
    e.fecharComunicacao = reinterpret_cast<FnFechar>(ObterFuncaoDLL("fecharComunicacao"));
    e.leEmpregadorTCP = reinterpret_cast<FnRegistro>(ObterFuncaoDLL("leEmpregadorTCP"));
    e.leTrabalhadorTCP = reinterpret_cast<FnRegistro>(ObterFuncaoDLL("leTrabalhadorTCP"));
    e.enviaTrabalhadorTCP = reinterpret_cast<FnRegistro>(ObterFuncaoDLL("enviaTrabalhadorTCP"));
    // leDigitaisTCP is stored untyped but is still required for estado 1.
    e.leDigitaisTCP = ObterFuncaoDLL("leDigitaisTCP");
    e.recebeMarcacoesTCP = reinterpret_cast<FnMarcacoes>(ObterFuncaoDLL("recebeMarcacoesTCP"));

    if (e.configura && e.fecharComunicacao && e.leEmpregadorTCP && e.leTrabalhadorTCP && e.enviaTrabalhadorTCP
        && e.leDigitaisTCP && e.recebeMarcacoesTCP) {
        // Reached only when all seven entry points resolved; otherwise estado stays 2 and mensagem
        // names the first one missing.
        e.estado = 1;
        e.mensagem.clear();
    }
    return e.estado == 1;
}

void GarantirDLL()
{
    if (!CarregarDLL())
        throw ERWTechIndisponivel(dll().mensagem);
}

quint8 ModeloDLL(TModeloREP modelo, quint8 fallback)
{
    if (modelo >= TcMRW_Card && modelo <= TcMRW_BioProx_C)
        return quint8(modelo - TcMRW_Card + 1);
    return fallback;
}

void ChamarFecharComunicacao()
{
    GarantirDLL();
    dll().fecharComunicacao();
}

bool ChamarLeEmpregadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros)
{
    GarantirDLL();
    return resultado(dll().leEmpregadorTCP(&registro, &parametros));
}

bool ChamarLeTrabalhadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros)
{
    GarantirDLL();
    return resultado(dll().leTrabalhadorTCP(&registro, &parametros));
}

bool ChamarEnviaTrabalhadorTCP(TRegistroDLL &registro, TParametrosDLL &parametros)
{
    GarantirDLL();
    return resultado(dll().enviaTrabalhadorTCP(&registro, &parametros));
}

bool ChamarRecebeMarcacoesTCP(TBlocoMarcacoesDLL &bloco, qint32 ultimoIndice, TParametrosDLL &parametros,
                              qint32 nsr)
{
    GarantirDLL();
    return resultado(dll().recebeMarcacoesTCP(bloco.data(), ultimoIndice, &parametros, nsr));
}

QString ExecutarConfigura(const std::array<QString, 10> &textos, const std::array<qint32, 8> &inteiros)
{
    GarantirDLL();
    // The converted arrays stay alive until configura returns, because constData points into them.
    std::array<QByteArray, 10> t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = TextoParaAnsi(textos[i]);
    const char *r = dll().configura(t[0].constData(), t[1].constData(), t[2].constData(), t[3].constData(),
                                    t[4].constData(), t[5].constData(), t[6].constData(), t[7].constData(),
                                    t[8].constData(), t[9].constData(), inteiros[0], inteiros[1], inteiros[2],
                                    inteiros[3], inteiros[4], inteiros[5], inteiros[6], inteiros[7]);
    // A null reply gives an empty text.
    QString resposta = r ? DeWindows1252(QByteArray(r)) : QString();
    if (resposta.size() > 2)
        resposta.remove(0, 2);
    return resposta;
}
