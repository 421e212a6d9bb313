-- Unordered: the workstation puts the rows in the order of CODIGO_PRODUTO and DATA_PRODUCAO.
SELECT TMP.*
  FROM (SELECT CAST(:selecionar AS INTEGER) SELECIONADO,
               LE.ID_LOTE_ENTRADA,
               LE.CODIGO_PRODUTO,
               LE.DESCRICAO_PRODUTO,
               LE.NUMERO_CAIXA,
               EA.DESCRICAO DESCRICAO_ENDERECO,
               CA.DESCRICAO DESCRICAO_CAMARA,
               LE.ID_PALLET,
               LE.ID_TABELA_PCP,
               LE.ID_ORDEM_VENDA,
               COALESCE(LE.SIGLA_DESTINO, 'MI') MERCADO_DESTINO,
               LE.DATA_PRODUCAO,
               CASE
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0
                      AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL AND LE.ID_ITEM_LOTE_DEVOLUCAO IS NULL THEN 'Produzida'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0
                      AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL THEN 'Recepcionada'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.EXPEDIDO = 1 AND LE.ID_ITEM_PEDIDO_LOTE IS NOT NULL
                      AND COALESCE(LE.LIBERADO_SAIDA, 0) = 0 THEN 'Expedida'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.EXPEDIDO = 1 AND LE.ID_ITEM_PEDIDO_LOTE IS NOT NULL
                      AND COALESCE(LE.LIBERADO_SAIDA, 0) = 1 THEN 'Vendida'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0
                      AND LE.ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL THEN 'Devolvida'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.CANCELADO = 1
                      AND LE.ID_PESAGEM_DESOSSA IS NOT NULL THEN 'Consumida Produção'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.CANCELADO = 1 THEN 'Cancelada'
                 WHEN COALESCE(LE.BLOQUEADO, 0) <> 1 AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL THEN 'Requisitada'
                 WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN 'Bloqueada'
               END status,
               LE.DATA_ABATE,
               SUBSTR(CASE
                        WHEN NULLIF(TRIM(IT.RASTREABILIDADE), '') IS NULL THEN
                          QUILA_PCP.PKG_PARAMETROS_FORMATA_COD_RASTREABILIDADE(
                            COALESCE(LP.CODIGO_EMPRESA, LE.CODIGO_EMPRESA),
                            COALESCE(NULLIF(LP.SIF, ''), NULLIF(E.SIF, '')),
                            COALESCE(LE.DATA_ABATE, LE.DATA_PRODUCAO))
                        ELSE
                          QUILA_PCP.PKG_PARAMETROS_REFORMATA_COD_RASTREABILIDADE(
                            COALESCE(E.CODIGO_EMPRESA, LE.CODIGO_EMPRESA), IT.RASTREABILIDADE)
                      END, 1, 20) CODIGO_RASTREABILIDADE,
               COALESCE(NULLIF(LE.CODIGO_SIF, ''), COALESCE(NULLIF(LP.SIF, ''), NULLIF(E.SIF, ''))) SIF,
               CASE WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN LE.DATA_OPERACAO END DATA_BLOQUEIO,
               CASE WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN LE.USUARIO END USUARIO_BLOQUEIO,
               CASE WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN HS.DESCRICAO END DESCRICAO_SETOR_INDUSTRIA,
               CASE WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN HM.DESCRICAO END DESCRICAO_MOTIVO_BLOQUEIO,
               LE.ID_RECEPCAO_PRODUTO,
               LE.ID_BOLETIM_OCORRENCIA_DEV,
               LE.ID_LINHA_PRODUCAO,
               CASE
                 WHEN LE.ID_LINHA_PRODUCAO IS NULL THEN 'SEM LINHA DE PRODUÇÃO'
                 ELSE CONCAT(LE.ID_LINHA_PRODUCAO, ' - ', LP.DESCRICAO)
               END DS_LINHA_PRODUCAO,
               LE.QUANTIDADE_ETIQUETA,
               LE.PESO,
               COALESCE(LE.BLOQUEADO, 0) SITUACAO_BLOQUEIO,
               LE.ID_HIST_BLOQUEIO_LOTE_ENTRADA,
               LE.ID_BLOQUEIO_LOTE_ENTRADA,
               CASE WHEN COALESCE(LE.BLOQUEADO, 0) = 1 THEN LE.NUMERO_DOCUMENTO END NUMERO_DOCUMENTO,
               LE.OBSERVACAO_PARECER,
               LE.ID_RECEPCAO_ORIGEM,
               LE.ID_RASTREIO_ORIGEM,
               LE.DOCUMENTO_ORIGEM,
               LE.LOTE_ORIGEM,
               LE.SIF_ORIGEM
          -- The labels that pass the filters, with what the filters read and the count per box
          -- number: the sort of the count carries these narrow rows, the descriptions join afterwards.
          FROM (SELECT LE.ID_LOTE_ENTRADA,
                       LE.NUMERO_CAIXA,
                       LE.SEQUENCIAL_PRODUTO,
                       LE.ID_ENDERECO_ALMOXARIFADO,
                       LE.ID_CAMARA,
                       LE.ID_PALLET,
                       LE.ID_TABELA_PCP,
                       LE.ID_ORDEM_VENDA,
                       LE.DATA_PRODUCAO,
                       LE.BLOQUEADO,
                       LE.EXPEDIDO,
                       LE.CANCELADO,
                       LE.LIBERADO_SAIDA,
                       LE.ID_ITEM_RECEPCAO_PRODUTO,
                       LE.ID_ITEM_LOTE_DEVOLUCAO,
                       LE.ID_ITEM_PEDIDO_LOTE,
                       LE.DATA_ABATE,
                       LE.CODIGO_SIF,
                       LE.ID_LINHA_PRODUCAO,
                       LE.PESO,
                       LE.ID_RECEPCAO_ORIGEM,
                       LE.ID_RASTREIO_ORIGEM,
                       PR.CODIGO_PRODUTO,
                       PR.DESCRICAO DESCRICAO_PRODUTO,
                       AL.CODIGO_EMPRESA,
                       DA.SIGLA SIGLA_DESTINO,
                       PD.ID_PESAGEM_DESOSSA,
                       -- The current lock-history row, as the label keeps it.
                       LE.ID_HIST_BLOQUEIO_ATUAL ID_HIST_BLOQUEIO_LOTE_ENTRADA,
                       LE.BLOQUEIO_ATUAL_DOCUMENTO ID_BLOQUEIO_LOTE_ENTRADA,
                       LE.BLOQUEIO_ATUAL_SETOR ID_SETOR_INDUSTRIA,
                       LE.BLOQUEIO_ATUAL_MOTIVO ID_MOTIVO_BLOQUEIO,
                       LE.BLOQUEIO_ATUAL_DATA DATA_OPERACAO,
                       LE.BLOQUEIO_ATUAL_USUARIO USUARIO,
                       LE.BLOQUEIO_ATUAL_NUMERO NUMERO_DOCUMENTO,
                       LE.BLOQUEIO_ATUAL_PARECER OBSERVACAO_PARECER,
                       IP.ID_RECEPCAO_PRODUTO,
                       LD.ID_BOLETIM_OCORRENCIA_DEV,
                       IR.DOCUMENTO DOCUMENTO_ORIGEM,
                       IR.LOTE LOTE_ORIGEM,
                       IR.SIF SIF_ORIGEM,
                       -- Labels per box number: counted by the workstation once the rows are in, unless
                       -- a filter on the outer columns below drops rows the count still covers.
                       -- Box numbers are equal or not whatever the collation: byte order sorts faster.
                       COALESCE(CAST(NULL AS BIGINT) /*P_CONTAGEM_CAIXA(I)*/, COUNT(LE.NUMERO_CAIXA) OVER (PARTITION BY LE.NUMERO_CAIXA COLLATE "C") /*P_CONTAGEM_CAIXA(F)*/) QUANTIDADE_ETIQUETA
                  FROM QUILA_PCP.LOTE_ENTRADA LE
                  JOIN QUILA_VEN.PRODUTO PR ON LE.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  JOIN QUILA_MAT.ALMOXARIFADO AL ON LE.CODIGO_ALMOXARIFADO = AL.CODIGO_ALMOXARIFADO
                  LEFT JOIN QUILA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = LE.ID_ORDEM_VENDA
                  LEFT JOIN QUILA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE
                  LEFT JOIN QUILA_VEN.ITEM_RECEPCAO_PRODUTO IP ON IP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
                  LEFT JOIN QUILA_VEN.ITEM_LOTE_DEVOLUCAO ID ON ID.ID_ITEM_LOTE_DEVOLUCAO = LE.ID_ITEM_LOTE_DEVOLUCAO
                  LEFT JOIN QUILA_VEN.LOTE_DEVOLUCAO LD ON LD.ID_LOTE_DEVOLUCAO = ID.ID_LOTE_DEVOLUCAO
                  LEFT JOIN QUILA_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                  LEFT JOIN QUILA_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = LE.ID_RECEPCAO_ORIGEM
                  LEFT JOIN QUILA_PCP.RECEPCAO_ITEM_RASTREADO IR ON LE.ID_RASTREIO_ORIGEM = IR.ID_RECEPCAO_ITEM_RASTREADO
                   WHERE (CAST(:ATIVA_BLOQUEIO_DEVOLUCAO AS INTEGER) = 0
                          OR (CAST(:ATIVA_BLOQUEIO_DEVOLUCAO AS INTEGER) = 1
                              AND (LE.BLOQUEADO = 1
                                   AND (SELECT HB.ID_BOLETIM_OCORRENCIA_DEV FROM QUILA_PCP.BLOQUEIO_LOTE_ENTRADA HB
                                         WHERE HB.ID_BLOQUEIO_LOTE_ENTRADA = LE.BLOQUEIO_ATUAL_DOCUMENTO)
                                       = LD.ID_BOLETIM_OCORRENCIA_DEV) IS NOT TRUE))
                     AND (COALESCE(LE.BLOQUEADO, 0) = CAST(:BLOQUEADO AS INTEGER) OR CAST(:BLOQUEADO AS INTEGER) = 2)
                     /*P_EMPRESA(I)*/ AND AL.CODIGO_EMPRESA = :CODIGO_EMPRESA /*P_EMPRESA(F)*/
                     /*P_ALMOXARIFADO(I)*/ AND LE.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO /*P_ALMOXARIFADO(F)*/
                     /*P_LINHA_PRODUCAO(I)*/ AND LE.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO /*P_LINHA_PRODUCAO(F)*/
                     /*P_SEM_LINHA_PRODUCAO(I)*/ AND LE.ID_LINHA_PRODUCAO IS NULL /*P_SEM_LINHA_PRODUCAO(F)*/
                     /*P_DATA_BLOQUEIO(I)*/ AND (LE.BLOQUEIO_ATUAL_DATA BETWEEN CAST(:DATA_BLOQUEIO_INI AS TIMESTAMP)
                                                                  AND CAST(:DATA_BLOQUEIO_FIM AS TIMESTAMP) + INTERVAL '0.99999 day')AND(COALESCE(LE.BLOQUEADO, 0) = 1) /*P_DATA_BLOQUEIO(F)*/
                     /*P_DATA_PRODUCAO(I)*/ AND LE.DATA_PRODUCAO BETWEEN :DATA_PRODUCAO_INI AND :DATA_PRODUCAO_FIM /*P_DATA_PRODUCAO(F)*/
                     /*P_DATA_EMBALAGEM(I)*/ AND LE.DATA_ETIQUETA BETWEEN :DATA_EMBALAGEM_INI AND :DATA_EMBALAGEM_FIM /*P_DATA_EMBALAGEM(F)*/
                     /*P_DATA_ABATE(I)*/ AND LE.DATA_ABATE BETWEEN :DATA_ABATE_INI AND :DATA_ABATE_FIM /*P_DATA_ABATE(F)*/
                     /*P_CAMARA(I)*/ AND LE.ID_CAMARA = :ID_CAMARA /*P_CAMARA(F)*/
                     /*P_ENDERECO(I)*/ AND LE.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO /*P_ENDERECO(F)*/
                     /*P_PALLET(I)*/ AND LE.ID_PALLET = :ID_PALLET /*P_PALLET(F)*/
                     /*P_ORDEM_PRODUCAO(I)*/ AND LE.ID_TABELA_PCP = :ID_TABELA_PCP /*P_ORDEM_PRODUCAO(F)*/
                     /*P_ORDEM_VENDA(I)*/ AND LE.ID_ORDEM_VENDA = :ID_ORDEM_VENDA /*P_ORDEM_VENDA(F)*/
                     /*P_DESTINO(I)*/ AND DA.ID_DESTINO_ABATE = :ID_DESTINO_ABATE /*P_DESTINO(F)*/
                     /*P_PRODUTO(I)*/ AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO /*P_PRODUTO(F)*/
                     /*P_ETIQUETA(I)*/ AND LE.NUMERO_CAIXA = :NUMERO_CAIXA /*P_ETIQUETA(F)*/
                     -- The box list as one array, read once, so that the labels are found through the index of their box number.
                     /*P_LISTA_CAIXAS(I)*/ AND LE.NUMERO_CAIXA = ANY (ARRAY(SELECT C.CARACTER FROM QUILA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE_LISTA_CAIXAS)) /*P_LISTA_CAIXAS(F)*/
                     /*P_RECEPCAO(I)*/ AND IP.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO /*P_RECEPCAO(F)*/
                     /*P_BO(I)*/ AND LD.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV /*P_BO(F)*/
                     -- Not consumed by deboning: no weighing joined above (a label with one has none but such rows).
                     /*P_ETIQUETAS_ATIVAS(I)*/ AND (( LE.EXPEDIDO = 0) AND(LE.CANCELADO = 0) AND PD.ID_LOTE_ENTRADA IS NULL) /*P_ETIQUETAS_ATIVAS(F)*/
                     /*P_ORDEM_RECEBIMENTO(I)*/ AND LE.ID_RECEPCAO_ORIGEM = :ID_RECEPCAO_ORIGEM /*P_ORDEM_RECEBIMENTO(F)*/
                     /*P_ID_RASTREIO_ORIGEM(I)*/ AND LE.ID_RASTREIO_ORIGEM = :ID_RASTREIO_ORIGEM /*P_ID_RASTREIO_ORIGEM(F)*/
                     /*P_DOCUMENTO_ORIGEM(I)*/ AND IR.DOCUMENTO = :DOCUMENTO_ORIGEM /*P_DOCUMENTO_ORIGEM(F)*/
                     /*P_LOTE_ORIGEM(I)*/ AND IR.LOTE = :LOTE_ORIGEM /*P_LOTE_ORIGEM(F)*/
                     /*P_SIF_ORIGEM(I)*/ AND IR.SIF = :SIF_ORIGEM /*P_SIF_ORIGEM(F)*/
               ) LE
          LEFT JOIN QUILA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LE.CODIGO_EMPRESA
          LEFT JOIN QUILA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = LE.ID_ENDERECO_ALMOXARIFADO
          LEFT JOIN QUILA_MAT.CAMARA CA ON CA.ID_CAMARA = LE.ID_CAMARA
          LEFT JOIN QUILA_PCP.ITEM_TABELA_PCP IT ON IT.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
                                                AND IT.ID_TABELA_PCP = LE.ID_TABELA_PCP
          LEFT JOIN QUILA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LE.ID_LINHA_PRODUCAO
          LEFT JOIN QUILA_PCP.SETOR_INDUSTRIA HS ON HS.ID_SETOR_INDUSTRIA = LE.ID_SETOR_INDUSTRIA
          LEFT JOIN QUILA_PCP.MOTIVO_BLOQUEIO HM ON HM.ID_MOTIVO_BLOQUEIO = LE.ID_MOTIVO_BLOQUEIO
       ) TMP
 WHERE 1 = 1
       /*P_RASTREABILIDADE(I)*/ AND TMP.CODIGO_RASTREABILIDADE  = :RASTREABILIDADE /*P_RASTREABILIDADE(F)*/
       /*P_SIF(I)*/ AND TMP.SIF = :SIF /*P_SIF(F)*/
