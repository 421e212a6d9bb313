SELECT BO.SEQUENCIAL_PEDIDO,
       BO.OPERACAO,
       -- A bulletin without a sales order still reads "Pedido:  - ...", not nothing at all.
       'Pedido: ' || COALESCE(CAST(BO.SEQUENCIAL_PEDIDO AS VARCHAR), '') || ' - '
           || CASE WHEN BO.OPERACAO = 'I' THEN 'Integral' ELSE 'Parcial' END DESCRICAO,
       BO.CODIGO_CLIENTE,
       BO.GERA_RECEPCAO_FISICA
  FROM QUILA_VEN.BOLETIM_OCORRENCIA_DEV BO
 WHERE BO.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
