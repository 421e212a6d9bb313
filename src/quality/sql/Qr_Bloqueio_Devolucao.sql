SELECT TMP.*,
       CASE TMP.SITUACAO WHEN 0 THEN 'Pendente de análise' ELSE 'Analisado' END SITUACAO_DESCRICAO,
       CASE WHEN TMP.QTDE_ETIQUETAS_DESBLOQUEADA = 0 THEN 'Não liberado'
            WHEN TMP.QTDE_ETIQUETAS_DESBLOQUEADA <> TMP.QTDE_ETIQUETAS THEN 'Liberado parcial'
            ELSE 'Liberado Integral'
       END RESULTADO
  FROM (SELECT 0 SELECIONADO,
               B.ID_BLOQUEIO_LOTE_ENTRADA,
               B.CODIGO_EMPRESA,
               B.ID_SETOR_INDUSTRIA,
               B.ID_MOTIVO_BLOQUEIO,
               B.ID_BOLETIM_OCORRENCIA_DEV,
               B.NUMERO_DOCUMENTO,
               B.OBSERVACAO,
               B.USUARIO_BLOQUEIO,
               B.DATA_BLOQUEIO,
               B.PARECER_DESBLOQUEIO,
               B.USUARIO_DESBLOQUEIO,
               B.DATA_DESBLOQUEIO,
               SETOR.CODIGO_SETOR,
               SETOR.DESCRICAO DESCRICAO_SETOR,
               MOTIVO.CODIGO_MOTIVO_BLOQUEIO,
               MOTIVO.DESCRICAO DESCRICAO_MOTIVO,
               CASE WHEN B.DATA_DESBLOQUEIO IS NULL THEN 0 ELSE 1 END SITUACAO,
               CONTAGEM.QTDE_ETIQUETAS,
               CONTAGEM.QTDE_ETIQUETAS_DESBLOQUEADA,
               CONTAGEM.PESO_ETIQUETAS,
               BO_DEV.CODIGO_CLIENTE,
               C.RAZAO_SOCIAL RAZAO_CLIENTE,
               C.NOME_FANTAZIA NOME_FANTASIA_CLIENTE,
               BO_DEV.SEQUENCIAL_PEDIDO,
               BO_DEV.SEQUENCIAL_NOTA_ENTRADA,
               NT.NOTA_ENTRADA,
               NT.SERIE,
               NT.ESPECIE,
               BO_DEV.SEQUENCIAL_NOTA_SAIDA,
               BO_DEV.ID_ARMAZEM_EXPORTACAO,
               BO_DEV.ID_REMESSA_ARMAZENAGEM
          FROM QUILA_PCP.BLOQUEIO_LOTE_ENTRADA B
          JOIN QUILA_PCP.MOTIVO_BLOQUEIO MOTIVO ON MOTIVO.ID_MOTIVO_BLOQUEIO = B.ID_MOTIVO_BLOQUEIO
          JOIN QUILA_PCP.SETOR_INDUSTRIA SETOR ON SETOR.ID_SETOR_INDUSTRIA = B.ID_SETOR_INDUSTRIA
          JOIN QUILA_VEN.BOLETIM_OCORRENCIA_DEV BO_DEV ON BO_DEV.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
          JOIN QUILA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = BO_DEV.CODIGO_CLIENTE
          LEFT JOIN QUILA_MAT.NOTA_ENTRADA NT ON NT.SEQUENCIAL_NOTA_ENTRADA = BO_DEV.SEQUENCIAL_NOTA_ENTRADA
          -- One pass over the history of the document (by its index) for all three figures: as separate
          -- subqueries of the select list they would run again for each use in the outer select.
          -- The weight of a label is read only for lock entries.
          CROSS JOIN LATERAL (SELECT COUNT(DISTINCT HIST.ID_LOTE_ENTRADA) QTDE_ETIQUETAS,
                                     COUNT(DISTINCT HIST.ID_LOTE_ENTRADA) FILTER (WHERE HIST.BLOQUEADO = 0)
                                         QTDE_ETIQUETAS_DESBLOQUEADA,
                                     SUM((SELECT LE.PESO
                                            FROM QUILA_PCP.LOTE_ENTRADA LE
                                           WHERE LE.ID_LOTE_ENTRADA = HIST.ID_LOTE_ENTRADA))
                                         FILTER (WHERE HIST.BLOQUEADO = 1) PESO_ETIQUETAS
                                FROM QUILA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA HIST
                               WHERE HIST.ID_BLOQUEIO_LOTE_ENTRADA = B.ID_BLOQUEIO_LOTE_ENTRADA) CONTAGEM
         -- An equality, so a bulletin without a sales order is never listed, filtered or not.
         WHERE BO_DEV.SEQUENCIAL_PEDIDO = CASE COALESCE(CAST(:SEQUENCIAL_PEDIDO AS NUMERIC), 0)
                                             WHEN 0 THEN BO_DEV.SEQUENCIAL_PEDIDO
                                             ELSE CAST(:SEQUENCIAL_PEDIDO AS NUMERIC)
                                           END
           AND B.ID_BOLETIM_OCORRENCIA_DEV = CASE COALESCE(CAST(:ID_BOLETIM_OCORRENCIA_DEV AS NUMERIC), 0)
                                               WHEN 0 THEN B.ID_BOLETIM_OCORRENCIA_DEV
                                               ELSE CAST(:ID_BOLETIM_OCORRENCIA_DEV AS NUMERIC)
                                             END
           AND B.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC)
           -- Typed wildcards act as wildcards and a backslash stays plain text.
           AND ((CAST(:OPERACAO AS INTEGER) = 0
                 AND B.NUMERO_DOCUMENTO LIKE '%' || CAST(:NUMERO_DOCUMENTO AS VARCHAR) || '%' ESCAPE '')
                OR (CAST(:OPERACAO AS INTEGER) = 1
                    AND B.NUMERO_DOCUMENTO LIKE CAST(:NUMERO_DOCUMENTO AS VARCHAR) || '%' ESCAPE '')
                OR (CAST(:OPERACAO AS INTEGER) = 2
                    AND B.NUMERO_DOCUMENTO LIKE '%' || CAST(:NUMERO_DOCUMENTO AS VARCHAR) ESCAPE '')
                OR (CAST(:OPERACAO AS INTEGER) = 3 AND B.NUMERO_DOCUMENTO = CAST(:NUMERO_DOCUMENTO AS VARCHAR))
                OR (CAST(:OPERACAO AS INTEGER) > 3))
           /*P_DATA_BLOQUEIO(I)*/ AND B.DATA_BLOQUEIO BETWEEN CAST(:DATA_BLOQUEIO_INI AS TIMESTAMP)
                                                        AND CAST(:DATA_BLOQUEIO_FIM AS TIMESTAMP) + INTERVAL '0.99999 day' /*P_DATA_BLOQUEIO(F)*/
       ) TMP
 WHERE (COALESCE(TMP.SITUACAO, 0) = CAST(:SITUACAO AS INTEGER) OR CAST(:SITUACAO AS INTEGER) = 2)
 ORDER BY TMP.DATA_BLOQUEIO, TMP.CODIGO_EMPRESA
