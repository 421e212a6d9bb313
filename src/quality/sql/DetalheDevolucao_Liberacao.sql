SELECT QUILA_PCP.BLOQUEIO_EXECUTA_LIBERACAO_DEVOLUCAO(CAST(:TIPO_OPERACAO AS TEXT),
                                                      CAST(:ID_SETOR_INDUSTRIA AS BIGINT),
                                                      CAST(:ID_MOTIVO_BLOQUEIO AS BIGINT),
                                                      CAST(:NUMERO_DOCUMENTO AS TEXT),
                                                      CAST(:PARECER_DESBLOQUEIO AS TEXT),
                                                      CAST(:OBSERVACAO AS TEXT),
                                                      CAST(:ID_BLOQUEIO_LOTE_ENTRADA AS NUMERIC))
