#pragma once
#include <QString>

// Enumerations of the AEJ and their one-character codes. The first value of each is the
// value of a freshly created record.

enum TtpIdtEmpregador { empCNPJ, empCPF };
enum TtpRep { tpRepC, tpRepA, tpRepP };
enum TtpMarc { marcEntrada, marcSaida, marcDesconsiderada };
enum TfonteMarc { fontOriginal, fontIncluidaManualmente, fontPreAssinalada, fontExcecao, fontOutrasFontes };
enum TtipoAusenOuComp { acDSR, acFaltaNaoJustificada, acMovimentoBancoHoras, acFolgaCompensatoriaFeriado };
enum TtpIdtDesenv { devCNPJ, devCPF };

QString EnumeradoParaStr(TtpIdtEmpregador v);
QString EnumeradoParaStr(TtpRep v);
QString EnumeradoParaStr(TtpMarc v);
QString EnumeradoParaStr(TfonteMarc v);
QString EnumeradoParaStr(TtipoAusenOuComp v);
QString EnumeradoParaStr(TtpIdtDesenv v);
