#pragma once

#include "quality/search/DateRange.h"

#include <QString>
#include <QtGlobal>

namespace qe::quality {

// The values the "Etiquetas" tab collects for a label search, as typed: codes read 0 when their
// box is empty, texts keep their blanks (they are bound untrimmed).
struct LabelFilter {
    qint64 empresa = 0;                    // edtEmpresa
    qint64 almoxarifado = 0;               // edtAlmoxarifado
    qint64 linhaProducao = 0;              // edtLinhaProd
    bool somenteProdutosSemLinha = false;  // ckbxListarSomenteProdSemLinha

    DateRange dataBloqueio;   // dates; the end takes the whole day
    DateRange dataProducao;   // dates
    DateRange dataEmbalagem;  // date-times
    DateRange dataAbate;      // dates

    QString etiqueta;  // edtEtiqueta, a box number (a pallet code is resolved by the screen first)
    // The session's key list holding the box list's numbers (written by the screen first); 0: no list.
    int chaveListaCaixas = 0;

    qint64 camara = 0;         // edtCamara
    qint64 endereco = 0;       // edtEndereco
    qint64 pallet = 0;         // edtPallet
    qint64 ordemProducao = 0;  // edtOrdemProducao
    qint64 ordemVenda = 0;     // edtOrdemVenda
    qint64 destino = 0;        // edtDestino
    qint64 produto = 0;        // edtProduto
    qint64 recepcao = 0;       // edtRecepcao
    qint64 bo = 0;             // edtBO
    QString rastreabilidade;   // edtRastreabilidade
    QString sif;               // edtSIF

    qint64 ordemRecebimento = 0;  // edtOrdemRecebimento
    qint64 rastreioOrigem = 0;    // edtRastreioOrigem
    QString documentoOrigem;      // edtDocumento
    QString loteOrigem;           // edtLoteOrigem
    qint64 sifOrigem = 0;         // edtSIFOrigem

    int situacao = 0;                // RdG_Situacao: 0 "Desbloqueados", 1 "Bloqueados", 2 "Todos"
    int situacaoEtiquetas = 0;       // RdG_SituacaoEtiquetas: 0 "Etiquetas Ativas", 1 "Todas"
    int ativaBloqueioDevolucao = 0;  // V_AtivaBloqueioDevolucao
    int selecionar = 0;              // the selection mark every row starts with
};

}  // namespace qe::quality
