SELECT TMP.*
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
               B.PESO_ETIQUETAS,
               B.QTDE_ETIQUETAS
          -- The documents that pass their own filters, each with the weight and count of its labels not
          -- cancelled, in one join grouped by the document: a document without any such label has no group.
          -- Every joined history entry counts (its key is never null), so the history is read from the
          -- index of its document alone.
          FROM (SELECT B.*,
                       SUM(LE.PESO) PESO_ETIQUETAS,
                       COUNT(*) QTDE_ETIQUETAS
                  FROM QUILA_PCP.BLOQUEIO_LOTE_ENTRADA B
                  JOIN QUILA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA HBLE
                    ON HBLE.ID_BLOQUEIO_LOTE_ENTRADA = B.ID_BLOQUEIO_LOTE_ENTRADA
                  JOIN QUILA_PCP.LOTE_ENTRADA LE ON HBLE.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA AND LE.CANCELADO = 0
                 -- The company's whole code in the column's own type, so that its index and statistics serve.
                 WHERE B.CODIGO_EMPRESA = CAST(CAST(:CODIGO_EMPRESA AS NUMERIC) AS BIGINT)
                   AND ((CAST(:ATIVA_BLOQUEIO_DEVOLUCAO AS INTEGER) = 1 AND B.ID_BOLETIM_OCORRENCIA_DEV IS NULL)
                        OR CAST(:ATIVA_BLOQUEIO_DEVOLUCAO AS INTEGER) = 0)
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
                   AND B.DATA_DESBLOQUEIO IS NULL
                 GROUP BY B.ID_BLOQUEIO_LOTE_ENTRADA) B
          JOIN QUILA_PCP.MOTIVO_BLOQUEIO MOTIVO ON MOTIVO.ID_MOTIVO_BLOQUEIO = B.ID_MOTIVO_BLOQUEIO
          JOIN QUILA_PCP.SETOR_INDUSTRIA SETOR ON SETOR.ID_SETOR_INDUSTRIA = B.ID_SETOR_INDUSTRIA
         WHERE MOTIVO.CODIGO_MOTIVO_BLOQUEIO = CASE COALESCE(CAST(:CODIGO_MOTIVO_BLOQUEIO AS NUMERIC), 0)
                                                 WHEN 0 THEN MOTIVO.CODIGO_MOTIVO_BLOQUEIO
                                                 ELSE CAST(:CODIGO_MOTIVO_BLOQUEIO AS NUMERIC)
                                               END
           AND SETOR.CODIGO_SETOR = CASE COALESCE(CAST(:CODIGO_SETOR AS NUMERIC), 0)
                                      WHEN 0 THEN SETOR.CODIGO_SETOR
                                      ELSE CAST(:CODIGO_SETOR AS NUMERIC)
                                    END
       ) TMP
 ORDER BY TMP.DATA_BLOQUEIO, TMP.CODIGO_EMPRESA
