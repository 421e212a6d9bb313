SELECT CASE WHEN current_user = 'quila_user' AND session_user <> current_user THEN 1 ELSE 0 END PAPEL,
       current_setting('quila.empresa', true) EMPRESA
  FROM dual
